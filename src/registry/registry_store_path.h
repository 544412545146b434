// Where the portable registry store lives:
//   $PAGERPROG_REGISTRY when set and not empty, else
//   $XDG_CONFIG_HOME/pagerprog/registry.sqlite3 when XDG_CONFIG_HOME is an absolute path, else
//   $HOME/.config/pagerprog/registry.sqlite3.
// Empty when none of these can be formed.
#pragma once

#include <functional>
#include <string>

namespace pagerprog {

// `getenv` is the environment to look in (tests pass their own).
std::string registry_store_path(const std::function<const char*(const char*)>& getenv);
std::string registry_store_path();

}  // namespace pagerprog
