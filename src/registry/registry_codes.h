// The numbers of the registry interface: result codes, value types, access rights and
// the predefined root keys. They are the Win32 numbers, so both backends answer alike.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pagerprog {

// A key handle as the class sees it: 32 bits, 0 meaning "none".
using RegHandle = std::uint32_t;

// Result codes of the backend calls.
namespace regcode {
inline constexpr long kSuccess = 0;
inline constexpr long kFileNotFound = 2;  // key or value missing
inline constexpr long kAccessDenied = 5;
inline constexpr long kInvalidHandle = 6;
inline constexpr long kInvalidParameter = 87;
inline constexpr long kBadPathname = 161;
inline constexpr long kMoreData = 234;     // the buffer given is too small
inline constexpr long kNoMoreItems = 259;  // enumeration index past the end
inline constexpr long kRegistryIoFailed = 1016;
inline constexpr long kKeyDeleted = 1018;  // the handle's key was deleted meanwhile
inline constexpr long kChildMustBeVolatile = 1021;
}  // namespace regcode

// Value types.
namespace regtype {
inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kString = 1;
inline constexpr std::uint32_t kBinary = 3;
inline constexpr std::uint32_t kDword = 4;
}  // namespace regtype

// Access rights asked for when a key is opened.
namespace regaccess {
inline constexpr std::uint32_t kQueryValue = 0x0001;
inline constexpr std::uint32_t kSetValue = 0x0002;
inline constexpr std::uint32_t kCreateSubKey = 0x0004;
inline constexpr std::uint32_t kEnumerateSubKeys = 0x0008;
inline constexpr std::uint32_t kDelete = 0x00010000;
inline constexpr std::uint32_t kRead = 0x00020019;
inline constexpr std::uint32_t kWrite = 0x00020006;
inline constexpr std::uint32_t kAllAccess = 0x000F003F;
}  // namespace regaccess

// The predefined root keys.
namespace regroot {
inline constexpr RegHandle kClassesRoot = 0x80000000u;
inline constexpr RegHandle kCurrentUser = 0x80000001u;
inline constexpr RegHandle kLocalMachine = 0x80000002u;
inline constexpr RegHandle kUsers = 0x80000003u;
inline constexpr RegHandle kPerformanceData = 0x80000004u;
inline constexpr RegHandle kCurrentConfig = 0x80000005u;
inline constexpr RegHandle kDynData = 0x80000006u;
}  // namespace regroot

inline constexpr bool is_predefined_key(RegHandle h) {
    return h >= regroot::kClassesRoot && h <= regroot::kDynData;
}

// Longest key name (one path component) and value name the registry accepts, in characters.
inline constexpr std::uint32_t kMaxKeyNameLength = 255;
inline constexpr std::uint32_t kMaxValueNameLength = 16383;
// Deepest a key may lie below its root.
inline constexpr std::size_t kMaxKeyDepth = 512;

}  // namespace pagerprog
