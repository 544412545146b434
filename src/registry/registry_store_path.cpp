/*
 * Builds the path of the portable registry store from the environment. It asks the given lookup
 * for up to three variables in a fixed order and returns the first path it can form, or an empty
 * string when none applies.
 */
#include "registry/registry_store_path.h"

#include <cstdlib>

namespace pagerprog {
namespace {

// An unset variable (null) becomes an empty string, so unset and empty variables are treated alike
// by the checks below.
std::string non_empty(const char* s) {
    return s != nullptr ? std::string(s) : std::string();
}

}  // namespace

std::string registry_store_path(const std::function<const char*(const char*)>& getenv) {
    if (auto explicit_path = non_empty(getenv("PAGERPROG_REGISTRY")); !explicit_path.empty()) {
        return explicit_path;
    }
    // The base directory rules: a relative XDG_CONFIG_HOME is to be ignored.
    if (auto xdg = non_empty(getenv("XDG_CONFIG_HOME")); !xdg.empty() && xdg.front() == '/') {
        return xdg + "/pagerprog/registry.sqlite3";
    }
    if (auto home = non_empty(getenv("HOME")); !home.empty()) {
        return home + "/.config/pagerprog/registry.sqlite3";
    }
    return {};
}

std::string registry_store_path() {
    return registry_store_path([](const char* name) { return std::getenv(name); });
}

}  // namespace pagerprog
