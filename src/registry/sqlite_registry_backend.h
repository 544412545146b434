// The portable registry: keys and values in one SQLite database file per user (see
// registry_store_path.h), with the Win32 registry's answers.
//
// - The seven root keys always exist and cannot be deleted; every key below them is made by
//   CreateKey. Key and value names are compared without regard to the letter case of A-Z
//   (other bytes as they are) and enumerated sorted that way (lower-cased, byte order), as
//   Wine does. A key name is at most 255 characters, a value name at most 16383; keys lie
//   at most 512 levels below their root.
// - Values keep their type and bytes as given (string values are stored with whatever
//   terminating zero the caller passed).
// - Every change is one transaction, so a crash never leaves half of it; the database runs
//   in WAL mode with a busy timeout, so a second process sees a consistent store and waits
//   for a writer instead of failing.
// - HKLM\HARDWARE\DEVICEMAP\SERIALCOMM is volatile: its values are the serial ports of the
//   machine (serial_port_map.h), read afresh at the start of every enumeration and at every
//   query; it takes no values or sub-keys from callers and cannot be deleted.
// - When the store file cannot be used (no folder for it, not a store, held locked), the
//   backend runs on a private in-memory store instead; persistent() tells which, and
//   open_error() why.
//
// A backend object is meant to be used by one thread at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "registry/registry_backend.h"
#include "registry/serial_port_map.h"

namespace pagerprog {

class SqliteRegistryBackend final : public RegistryBackend {
  public:
    using PortLister = std::function<std::vector<SerialPortEntry>()>;

    // The store at `path` (created, with its folder, when missing); an empty path gives a
    // private in-memory store. `ports` lists the serial ports for SERIALCOMM; by default
    // those of system_serial_ports().
    explicit SqliteRegistryBackend(const std::string& path, PortLister ports = {});
    ~SqliteRegistryBackend() override;
    SqliteRegistryBackend(const SqliteRegistryBackend&) = delete;
    SqliteRegistryBackend& operator=(const SqliteRegistryBackend&) = delete;

    bool persistent() const;
    const std::string& open_error() const;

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

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pagerprog
