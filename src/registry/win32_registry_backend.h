// The Windows registry itself, through the ANSI forms of its calls. Built on Windows only.
//
// Handles travel as 32 bits: Windows key handles (and the predefined roots, sign-extended)
// carry their value in the low 32 bits, so they convert both ways without loss.
#pragma once

#include "registry/registry_backend.h"

namespace pagerprog {

class Win32RegistryBackend final : public RegistryBackend {
  public:
    long OpenKey(RegHandle parent, std::string_view sub_key, RegHandle* result) override;
    long OpenKeyEx(RegHandle parent, std::string_view sub_key, std::uint32_t access,
                   RegHandle* result) override;
    long CreateKey(RegHandle parent, std::string_view sub_key, RegHandle* result) override;
    long EnumKey(RegHandle key, std::uint32_t index, char* name, std::uint32_t* name_size) override;
    long EnumValue(RegHandle key, std::uint32_t index, char* name, std::uint32_t* name_size,
                   std::uint32_t* type, std::uint8_t* data, std::uint32_t* data_size) override;
    long QueryValue(RegHandle key, std::string_view name, std::uint32_t* type, std::uint8_t* data,
                    std::uint32_t* data_size) override;
    long SetValue(RegHandle key, std::string_view name, std::uint32_t type,
                  const std::uint8_t* data, std::uint32_t data_size) override;
    long DeleteKey(RegHandle key, std::string_view sub_key) override;
    long DeleteValue(RegHandle key, std::string_view name) override;
    long CloseKey(RegHandle key) override;
};

}  // namespace pagerprog
