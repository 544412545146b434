// The registry calls the access class is built on, in the shape of the Win32 registry
// interface (ANSI forms): handles, in/out sizes, and Win32 result codes (regcode::...).
//
// Buffers follow the Win32 rules: a name size goes in as the buffer's size in characters,
// terminating zero included, and comes out as the name's length without it; a data size
// goes in as the buffer's size in bytes and comes out as the data's size. When a buffer is
// too small the call answers regcode::kMoreData and reports the size it would need.
// Names and paths end at their first zero character, as C strings do.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "registry/registry_codes.h"

namespace pagerprog {

class RegistryBackend {
  public:
    virtual ~RegistryBackend() = default;

    // Plain open (all the rights the caller may have). An empty sub-key opens `parent` itself.
    virtual long OpenKey(RegHandle parent, std::string_view sub_key, RegHandle* result) = 0;
    // Open asking for the rights in `access` (regaccess::...).
    virtual long OpenKeyEx(RegHandle parent, std::string_view sub_key, std::uint32_t access,
                           RegHandle* result) = 0;
    // Opens the key, creating it and any missing key on the way.
    virtual long CreateKey(RegHandle parent, std::string_view sub_key, RegHandle* result) = 0;
    // The name of the sub-key at `index` (in the order the registry keeps them).
    virtual long EnumKey(RegHandle key, std::uint32_t index, char* name,
                         std::uint32_t* name_size) = 0;
    // The value at `index`: name, type and data; `type`, `data` and `data_size` may be null.
    virtual long EnumValue(RegHandle key, std::uint32_t index, char* name, std::uint32_t* name_size,
                           std::uint32_t* type, std::uint8_t* data, std::uint32_t* data_size) = 0;
    // The value called `name` (empty: the default value); every out pointer may be null.
    virtual long QueryValue(RegHandle key, std::string_view name, std::uint32_t* type,
                            std::uint8_t* data, std::uint32_t* data_size) = 0;
    virtual long SetValue(RegHandle key, std::string_view name, std::uint32_t type,
                          const std::uint8_t* data, std::uint32_t data_size) = 0;
    // Deletes a key that has no sub-keys; an empty `sub_key` deletes `key` itself.
    virtual long DeleteKey(RegHandle key, std::string_view sub_key) = 0;
    virtual long DeleteValue(RegHandle key, std::string_view name) = 0;
    virtual long CloseKey(RegHandle key) = 0;
};

// The registry of this platform: the system registry on Windows, the portable store
// elsewhere (see sqlite_registry_backend.h for where it lives).
std::unique_ptr<RegistryBackend> make_registry_backend();

}  // namespace pagerprog
