// clsRegistryAccess: the registry through path strings. Every operation names its key by a
// path that starts with a root, long or short ("HKEY_LOCAL_MACHINE\HARDWARE" or
// "HKLM\HARDWARE", letter case ignored); a root alone addresses the root itself. Callers
// never see a key handle; no key stays open between operations.
//
// Roots: HKEY_CURRENT_USER (HKCU), HKEY_LOCAL_MACHINE (HKLM), HKEY_CLASSES_ROOT (HKCR),
// HKEY_USERS (HKUS), HKEY_PERFORMANCE_DATA (HKPD), HKEY_DYN_DATA (HKDD),
// HKEY_CURRENT_CONFIG (HKCC). A path with any other root fails in every operation.
//
// Results, never messages: a "handle result" is non-zero (the value of the key handle that
// was used) on success and 0 on failure; enumerations give -1 when the key cannot be opened;
// reads give the caller's default.
//
// Names and data are fetched into buffers of 255 characters: a string value read by
// ReadString, and a name or data met by an enumeration, must fit (a string of up to 254
// characters with its terminating zero). What does not fit reads as the default
// (ReadString) or is left out of the enumeration; ExportToReg fails rather than write it
// incompletely.
//
// Strings are stored with a terminating zero and read up to their first zero byte, so a
// string written here reads back whole, blanks included, on every backend.
//
// Not re-entrant: one operation at a time, from one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "registry/registry_backend.h"
#include "registry/registry_value.h"

namespace pagerprog {

class clsRegistryAccess {
  public:
    // Shown the path of each key as it is exported (the caller may let its window update).
    using ExportOutput = std::function<void(std::string_view path)>;

    // Size of the fixed buffers names and data are fetched into.
    static constexpr std::uint32_t kBufferSize = 255;
    // Registry script files larger than this are refused by ImportFromReg.
    static constexpr std::uint64_t kMaxScriptFileBytes = 64ull * 1024 * 1024;

    // The registry of this platform (make_registry_backend()).
    clsRegistryAccess();
    explicit clsRegistryAccess(std::unique_ptr<RegistryBackend> backend);

    // Whether the writes create a missing key; true after construction and after
    // ImportFromReg.
    bool CreateKeyIfDoesntExists() const { return create_key_if_doesnt_exist_; }
    void CreateKeyIfDoesntExists(bool offon) { create_key_if_doesnt_exist_ = offon; }

    // Creates the key (and the keys on the way); an existing key is just opened.
    RegHandle CreateKey(std::string_view sPath);
    // Deletes a key that has no sub-keys. Non-zero only when the key was deleted.
    RegHandle KillKey(std::string_view sPath);
    bool KeyExists(std::string_view sPath);
    // Fills `Key` with the names of the sub-keys; their count, or -1 (and `Key` empty).
    std::int32_t EnumKeys(std::string_view sPath, std::vector<std::string>& Key);
    bool HaveSubkey(std::string_view sPath);

    // A string value; the name "@" stands for the key's default value.
    RegHandle WriteString(std::string_view sPath, std::string_view sName, std::string_view sValue);
    std::string ReadString(std::string_view sPath, std::string_view sName,
                           std::string_view sDefault);
    RegHandle WriteDWORD(std::string_view sPath, std::string_view sName, std::int32_t lValue);
    std::int32_t ReadDWORD(std::string_view sPath, std::string_view sName, std::int32_t lDefault);
    // A binary value from hexadecimal text (see StrToBin); empty text gives no bytes.
    RegHandle WriteBinary(std::string_view sPath, std::string_view sName, std::string_view sValue);
    // The bytes as hexadecimal pairs separated by blanks ("0A FF").
    std::string ReadBinary(std::string_view sPath, std::string_view sName,
                           std::string_view sDefault);
    // Non-zero when the value is gone afterwards (deleted, or there was none).
    RegHandle KillValue(std::string_view sPath, std::string_view sName);
    bool ValueExists(std::string_view sPath, std::string_view sName);
    // Names and values of the key's values of type `OnlyType` (1 string, 3 binary as
    // hexadecimal text, 4 number; -1 every type, others as empty). Their count, or -1 with
    // both vectors untouched.
    std::int32_t EnumValues(std::string_view sPath, std::vector<std::string>& sName,
                            std::vector<RegistryValue>& sValue, std::int32_t OnlyType);

    // Writes the key (and with IncludeSubkeys its whole tree, depth first) to a new
    // "REGEDIT4" file. 1 on success; 0 when the file exists already (it is left alone) or
    // anything fails (then no file is left behind).
    std::int32_t ExportToReg(std::string_view sPath, std::string_view sRegFile, bool IncludeSubkeys,
                             const ExportOutput& Output = {});
    // Applies a "REGEDIT4" file. 1 at its end; 0 for a missing, unreadable or oversized file,
    // a first line other than REGEDIT4, or the first broken line (what came before stays).
    std::int32_t ImportFromReg(std::string_view sRegFile);

    // "0A FF" -> the bytes 0x0A 0xFF, one character per byte.
    static std::string StrToBin(std::string_view sBin);
    // The bytes 0x0A 0xFF -> " 0A FF" (each byte a blank and two uppercase digits).
    static std::string BinToStr(std::string_view sStr);
    static bool isBinValid(std::string_view sBin);

  private:
    struct ValueScan {
        std::int32_t count = -1;
        bool left_out = false;  // an item of the wanted type did not fit the buffers
    };
    struct DefaultValue {
        bool present = false;  // a string default value
        bool fits = true;
        std::string text;
    };

    bool ParsePath(std::string_view sPath);
    bool ExportKey(std::string_view sPath, std::string& text, bool IncludeSubkeys,
                   const ExportOutput& Output);

    RegHandle write_value(std::string_view sPath, std::string_view name, std::uint32_t type,
                          const std::string& bytes);
    long query(std::string_view sPath, std::string_view name, std::uint32_t access,
               std::uint32_t* type, std::uint8_t* data, std::uint32_t* size);
    void close_opened_key();
    ValueScan scan_values(std::string_view sPath, std::vector<std::string>& names,
                          std::vector<RegistryValue>& values, std::int32_t only_type);
    std::int32_t scan_keys(std::string_view sPath, std::vector<std::string>& names, bool* left_out);
    DefaultValue default_string(std::string_view sPath);

    std::unique_ptr<RegistryBackend> backend_;
    RegHandle root_key_ = 0;    // root of the last parsed path
    RegHandle opened_key_ = 0;  // key opened by the operation in progress
    std::string sub_key_path_;  // path below the root, as parsed last
    bool create_key_if_doesnt_exist_ = true;
};

}  // namespace pagerprog
