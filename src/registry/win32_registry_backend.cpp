/*
 * Passes each registry operation straight to the matching ANSI Win32 call and returns its error
 * code unchanged. Handles are widened to HKEY with sign extension on the way in and cut back to
 * their low 32 bits on the way out. Names are cut at their first zero before they become C
 * strings. Calls that open or create a key report the new handle only when they succeed.
 */
#include "registry/win32_registry_backend.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace pagerprog {
namespace {

HKEY to_hkey(RegHandle h) {
    // Sign-extend, as the predefined roots are defined (0x80000001 -> 0xFFFFFFFF80000001).
    return reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(h)));
}

RegHandle to_handle(HKEY h) {
    // Keeps the low 32 bits, which undoes to_hkey: 0xFFFFFFFF80000001 becomes 0x80000001, and
    // to_hkey widens that back to the same value.
    return static_cast<RegHandle>(reinterpret_cast<std::uintptr_t>(h) & 0xFFFFFFFFu);
}

// The calls take C strings; a name ends at its first zero character.
std::string c_text(std::string_view s) {
    // With no zero, find gives npos and substr keeps the whole view; a view holding Run, a zero,
    // then x becomes "Run".
    return std::string(s.substr(0, s.find('\0')));
}

DWORD* as_dword(std::uint32_t* p) {
    // Equal sizes let the Win32 calls write through the caller's uint32 pointers directly, so
    // nothing has to be copied back.
    static_assert(sizeof(DWORD) == sizeof(std::uint32_t));
    return reinterpret_cast<DWORD*>(p);
}

// Hands out the key a call opened (call first: `key` is only set by the call).
template <typename Call>
long opened(Call&& call, RegHandle* result) {
    HKEY key = nullptr;
    const LONG rc = call(&key);
    // On failure *result is left as it was; the Win32 code is returned either way.
    if (rc == ERROR_SUCCESS) {
        *result = to_handle(key);
    }
    return rc;
}

}  // namespace

long Win32RegistryBackend::OpenKey(RegHandle parent, std::string_view sub_key, RegHandle* result) {
    return opened(
        [&](HKEY* key) { return RegOpenKeyA(to_hkey(parent), c_text(sub_key).c_str(), key); },
        result);
}

long Win32RegistryBackend::OpenKeyEx(RegHandle parent, std::string_view sub_key,
                                     std::uint32_t access, RegHandle* result) {
    return opened(
        [&](HKEY* key) {
            // The zero is the reserved options argument; `access` goes through unchanged as the
            // requested rights.
            return RegOpenKeyExA(to_hkey(parent), c_text(sub_key).c_str(), 0, access, key);
        },
        result);
}

long Win32RegistryBackend::CreateKey(RegHandle parent, std::string_view sub_key,
                                     RegHandle* result) {
    return opened(
        [&](HKEY* key) { return RegCreateKeyA(to_hkey(parent), c_text(sub_key).c_str(), key); },
        result);
}

long Win32RegistryBackend::EnumKey(RegHandle key, std::uint32_t index, char* name,
                                   std::uint32_t* name_size) {
    // name_size is in and out: it holds the buffer length going in and the length written coming
    // back; class and last-write time are not asked for.
    return RegEnumKeyExA(to_hkey(key), index, name, as_dword(name_size), nullptr, nullptr, nullptr,
                         nullptr);
}

long Win32RegistryBackend::EnumValue(RegHandle key, std::uint32_t index, char* name,
                                     std::uint32_t* name_size, std::uint32_t* type,
                                     std::uint8_t* data, std::uint32_t* data_size) {
    return RegEnumValueA(to_hkey(key), index, name, as_dword(name_size), nullptr, as_dword(type),
                         data, as_dword(data_size));
}

long Win32RegistryBackend::QueryValue(RegHandle key, std::string_view name, std::uint32_t* type,
                                      std::uint8_t* data, std::uint32_t* data_size) {
    return RegQueryValueExA(to_hkey(key), c_text(name).c_str(), nullptr, as_dword(type), data,
                            as_dword(data_size));
}

long Win32RegistryBackend::SetValue(RegHandle key, std::string_view name, std::uint32_t type,
                                    const std::uint8_t* data, std::uint32_t data_size) {
    return RegSetValueExA(to_hkey(key), c_text(name).c_str(), 0, type, data, data_size);
}

long Win32RegistryBackend::DeleteKey(RegHandle key, std::string_view sub_key) {
    return RegDeleteKeyA(to_hkey(key), c_text(sub_key).c_str());
}

long Win32RegistryBackend::DeleteValue(RegHandle key, std::string_view name) {
    return RegDeleteValueA(to_hkey(key), c_text(name).c_str());
}

long Win32RegistryBackend::CloseKey(RegHandle key) {
    return RegCloseKey(to_hkey(key));
}

}  // namespace pagerprog
