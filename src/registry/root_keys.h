// The seven root keys a registry path may start with, by long name and four-letter alias.
// The order is the one in which long names are recognised.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "registry/registry_codes.h"

namespace pagerprog {

struct RootKey {
    std::string_view long_name;
    std::string_view alias;
    RegHandle handle;
};

inline constexpr std::array<RootKey, 7> kRootKeys{{
    {"HKEY_CURRENT_USER", "HKCU", regroot::kCurrentUser},
    {"HKEY_LOCAL_MACHINE", "HKLM", regroot::kLocalMachine},
    {"HKEY_CLASSES_ROOT", "HKCR", regroot::kClassesRoot},
    {"HKEY_USERS", "HKUS", regroot::kUsers},
    {"HKEY_PERFORMANCE_DATA", "HKPD", regroot::kPerformanceData},
    {"HKEY_DYN_DATA", "HKDD", regroot::kDynData},
    {"HKEY_CURRENT_CONFIG", "HKCC", regroot::kCurrentConfig},
}};

}  // namespace pagerprog
