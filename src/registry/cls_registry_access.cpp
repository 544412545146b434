/*
 * Implements clsRegistryAccess on top of a RegistryBackend. Each operation runs ParsePath to set
 * root_key_ and sub_key_path_, opens the key into opened_key_, makes one or a few backend calls,
 * and then calls close_opened_key, so no key stays open between operations. Writes go through
 * write_value, which can create a missing key first. Reads go through query and return the
 * caller's default on any code other than success. Enumerations fetch into fixed kBufferSize
 * buffers, and scan_keys and scan_values report entries that did not fit, so the export can refuse
 * to write an incomplete script.
 */
#include "registry/cls_registry_access.h"

#include <array>
#include <cstring>

#include "registry/ascii_text.h"
#include "registry/root_keys.h"

namespace pagerprog {
namespace {

// The text before the first zero byte, or the whole view when there is none, because find then
// gives npos and substr takes everything.
std::string up_to_nul(std::string_view s) {
    return std::string(s.substr(0, s.find('\0')));
}

// Byte 0 is the lowest: 1F 00 00 00 gives 31, and FF FF FF FF gives -1.
std::int32_t little_endian_32(const std::uint8_t* b) {
    return static_cast<std::int32_t>(std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) |
                                     (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24));
}

// -1 matches every type. The comparison is done in 64 bits, so no other negative only_type can
// equal an unsigned type, while 4 matches type 4.
bool type_wanted(std::int32_t only_type, std::uint32_t type) {
    return only_type == -1 || std::int64_t{only_type} == std::int64_t{type};
}

}  // namespace

clsRegistryAccess::clsRegistryAccess() : clsRegistryAccess(make_registry_backend()) {}

// With a null backend ParsePath returns false, so every operation fails before it touches the
// backend.
clsRegistryAccess::clsRegistryAccess(std::unique_ptr<RegistryBackend> backend)
    : backend_(std::move(backend)) {}

// The root is the path's first name, long or alias; the rest is the sub-key path.
bool clsRegistryAccess::ParsePath(std::string_view sPath) {
    // Only the first backslash splits the path: "HKLM\Software\X" gives the root "HKLM" and the
    // sub-key "Software\X", while "HKLM" alone gives an empty sub-key path, which addresses the
    // root itself.
    const auto cut = sPath.find('\\');
    const auto root_text = sPath.substr(0, cut);
    sub_key_path_ =
        cut == std::string_view::npos ? std::string() : std::string(sPath.substr(cut + 1));
    // Reset first, so a root that matches no entry leaves 0 behind rather than the root of the
    // previous path.
    root_key_ = 0;
    for (const auto& root : kRootKeys) {
        if (iequals_ascii(root_text, root.long_name) || iequals_ascii(root_text, root.alias)) {
            root_key_ = root.handle;
            break;
        }
    }
    return root_key_ != 0 && backend_ != nullptr;
}

void clsRegistryAccess::close_opened_key() {
    // Handles that is_predefined_key recognises are never passed to CloseKey; opened_key_ is
    // zeroed in every case so the next operation starts from nothing.
    if (opened_key_ != 0 && !is_predefined_key(opened_key_)) {
        backend_->CloseKey(opened_key_);
    }
    opened_key_ = 0;
}

RegHandle clsRegistryAccess::CreateKey(std::string_view sPath) {
    if (!ParsePath(sPath) ||
        backend_->CreateKey(root_key_, sub_key_path_, &opened_key_) != regcode::kSuccess) {
        opened_key_ = 0;
        return 0;
    }
    // The handle is copied before close_opened_key zeroes opened_key_; the value returned only
    // signals success, because the key it names is already closed.
    const RegHandle used = opened_key_;
    close_opened_key();
    return used;
}

RegHandle clsRegistryAccess::KillKey(std::string_view sPath) {
    if (!ParsePath(sPath) || backend_->OpenKeyEx(root_key_, sub_key_path_, regaccess::kAllAccess,
                                                 &opened_key_) != regcode::kSuccess) {
        opened_key_ = 0;
        return 0;
    }
    // The delete is made on the opened key with an empty sub-key name, so the target is that key
    // itself.
    const long rc = backend_->DeleteKey(opened_key_, "");
    const RegHandle used = opened_key_;
    close_opened_key();
    return rc == regcode::kSuccess ? used : 0;
}

bool clsRegistryAccess::KeyExists(std::string_view sPath) {
    // Read access is enough to know; a key we may not change still exists.
    if (!ParsePath(sPath) || backend_->OpenKeyEx(root_key_, sub_key_path_, regaccess::kRead,
                                                 &opened_key_) != regcode::kSuccess) {
        opened_key_ = 0;
        return false;
    }
    close_opened_key();
    return true;
}

// Appends to `names` without clearing it. An entry answering kMoreData is too long for the buffer,
// so it is skipped and flagged while the index moves on; any other error flags and stops the loop.
// The count returned is the vector's total size.
std::int32_t clsRegistryAccess::scan_keys(std::string_view sPath, std::vector<std::string>& names,
                                          bool* left_out) {
    *left_out = false;
    if (!ParsePath(sPath) ||
        backend_->OpenKey(root_key_, sub_key_path_, &opened_key_) != regcode::kSuccess) {
        opened_key_ = 0;
        return -1;
    }
    for (std::uint32_t index = 0;; ++index) {
        std::array<char, kBufferSize> name;
        name.fill(' ');
        std::uint32_t size = kBufferSize;
        const long rc = backend_->EnumKey(opened_key_, index, name.data(), &size);
        if (rc == regcode::kNoMoreItems) {
            break;
        }
        if (rc == regcode::kSuccess) {
            // The min keeps the copy inside the buffer even if the backend reports a larger size.
            names.emplace_back(name.data(), std::min(size, kBufferSize));
            continue;
        }
        *left_out = true;
        if (rc != regcode::kMoreData) {
            break;  // the key went away or the registry failed: stop, do not spin
        }
    }
    close_opened_key();
    return static_cast<std::int32_t>(names.size());
}

std::int32_t clsRegistryAccess::EnumKeys(std::string_view sPath, std::vector<std::string>& Key) {
    Key.clear();
    bool left_out = false;
    // left_out is dropped here, so sub-keys with names too long for the buffer are simply missing.
    // Clearing first keeps Key empty when -1 comes back.
    return scan_keys(sPath, Key, &left_out);
}

bool clsRegistryAccess::HaveSubkey(std::string_view sPath) {
    if (!ParsePath(sPath) ||
        backend_->OpenKey(root_key_, sub_key_path_, &opened_key_) != regcode::kSuccess) {
        opened_key_ = 0;
        return false;
    }
    std::array<char, kBufferSize> name;
    name.fill(' ');
    std::uint32_t size = kBufferSize;
    const long rc = backend_->EnumKey(opened_key_, 0, name.data(), &size);
    close_opened_key();
    // kMoreData at index 0 still proves that a first sub-key exists; its name is only too long for
    // the buffer.
    return rc == regcode::kSuccess || rc == regcode::kMoreData;
}

RegHandle clsRegistryAccess::write_value(std::string_view sPath, std::string_view name,
                                         std::uint32_t type, const std::string& bytes) {
    // The result of CreateKey is ignored; if it failed, the OpenKeyEx below fails too and 0 is
    // returned.
    if (!KeyExists(sPath)) {
        if (!create_key_if_doesnt_exist_) {
            return 0;
        }
        CreateKey(sPath);
    }
    // The key is opened again for writing, because KeyExists and CreateKey leave nothing open.
    if (!ParsePath(sPath) || backend_->OpenKeyEx(root_key_, sub_key_path_, regaccess::kWrite,
                                                 &opened_key_) != regcode::kSuccess) {
        opened_key_ = 0;
        return 0;
    }
    const long rc = backend_->SetValue(opened_key_, name, type,
                                       reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       static_cast<std::uint32_t>(bytes.size()));
    const RegHandle used = opened_key_;
    close_opened_key();
    return rc == regcode::kSuccess ? used : 0;
}

long clsRegistryAccess::query(std::string_view sPath, std::string_view name, std::uint32_t access,
                              std::uint32_t* type, std::uint8_t* data, std::uint32_t* size) {
    // A path with an unknown root, or a null backend, reports kInvalidHandle; otherwise the caller
    // gets the backend's own code, so kMoreData can tell that the data was too large.
    if (!ParsePath(sPath)) {
        return regcode::kInvalidHandle;
    }
    if (const long rc = backend_->OpenKeyEx(root_key_, sub_key_path_, access, &opened_key_);
        rc != regcode::kSuccess) {
        opened_key_ = 0;
        return rc;
    }
    const long rc = backend_->QueryValue(opened_key_, name, type, data, size);
    close_opened_key();
    return rc;
}

RegHandle clsRegistryAccess::WriteString(std::string_view sPath, std::string_view sName,
                                         std::string_view sValue) {
    // Stored with its terminating zero, so the data read back end where the text ends.
    std::string bytes(sValue);
    bytes.push_back('\0');
    // Only here does "@" become the empty default-value name; the other reads and writes pass "@"
    // on as a literal name. "hi" is stored as 3 bytes.
    return write_value(sPath, sName == "@" ? std::string_view() : sName, regtype::kString, bytes);
}

std::string clsRegistryAccess::ReadString(std::string_view sPath, std::string_view sName,
                                          std::string_view sDefault) {
    std::array<std::uint8_t, kBufferSize> data;
    data.fill(' ');
    std::uint32_t size = kBufferSize;
    // A string of 255 bytes or more with its zero does not succeed, so the default is returned
    // instead of a truncated string.
    if (query(sPath, sName, regaccess::kRead, nullptr, data.data(), &size) != regcode::kSuccess) {
        return std::string(sDefault);
    }
    return up_to_nul(
        std::string_view(reinterpret_cast<const char*>(data.data()), std::min(size, kBufferSize)));
}

RegHandle clsRegistryAccess::WriteDWORD(std::string_view sPath, std::string_view sName,
                                        std::int32_t lValue) {
    const auto v = static_cast<std::uint32_t>(lValue);
    // Little-endian: -1 is stored as FF FF FF FF, and 31 as 1F 00 00 00.
    const std::string bytes{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                            static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    return write_value(sPath, sName, regtype::kDword, bytes);
}

std::int32_t clsRegistryAccess::ReadDWORD(std::string_view sPath, std::string_view sName,
                                          std::int32_t lDefault) {
    // Zero-filled, so bytes that the query does not write read as zero; data longer than 4 bytes
    // does not succeed and gives the default.
    std::array<std::uint8_t, 4> data{};
    std::uint32_t size = 4;
    if (query(sPath, sName, regaccess::kRead, nullptr, data.data(), &size) != regcode::kSuccess) {
        return lDefault;
    }
    return little_endian_32(data.data());
}

RegHandle clsRegistryAccess::WriteBinary(std::string_view sPath, std::string_view sName,
                                         std::string_view sValue) {
    return write_value(sPath, sName, regtype::kBinary, StrToBin(sValue));
}

std::string clsRegistryAccess::ReadBinary(std::string_view sPath, std::string_view sName,
                                          std::string_view sDefault) {
    // A one-byte query tells the size; a second one fetches the data.
    std::uint8_t first = 0;
    std::uint32_t size = 1;
    // A value of 0 or 1 byte succeeds at once; a longer one answers kMoreData with its full length
    // in size.
    long rc = query(sPath, sName, regaccess::kRead, nullptr, &first, &size);
    std::string bytes;
    if (rc == regcode::kSuccess) {
        bytes.assign(size == 0 ? 0 : 1, static_cast<char>(first));
    } else if (rc == regcode::kMoreData) {
        bytes.assign(size, '\0');
        std::uint32_t again = size;
        rc = query(sPath, sName, regaccess::kRead, nullptr,
                   reinterpret_cast<std::uint8_t*>(bytes.data()), &again);
        // Cut to what the second query reported, in case the value shrank between the two queries;
        // if it grew, that query fails and the default is returned.
        bytes.resize(std::min<std::size_t>(again, bytes.size()));
    }
    if (rc != regcode::kSuccess) {
        return std::string(sDefault);
    }
    // The bytes 0A FF become " 0A FF" and then "0A FF"; an empty value gives "".
    return std::string(trim_blanks(BinToStr(bytes)));
}

RegHandle clsRegistryAccess::KillValue(std::string_view sPath, std::string_view sName) {
    if (!ParsePath(sPath) || backend_->OpenKeyEx(root_key_, sub_key_path_, regaccess::kAllAccess,
                                                 &opened_key_) != regcode::kSuccess) {
        opened_key_ = 0;
        return 0;
    }
    const long rc = backend_->DeleteValue(opened_key_, sName);
    const RegHandle used = opened_key_;
    close_opened_key();
    // kFileNotFound counts as success, since the value is absent afterwards either way.
    return rc == regcode::kSuccess || rc == regcode::kFileNotFound ? used : 0;
}

bool clsRegistryAccess::ValueExists(std::string_view sPath, std::string_view sName) {
    // With no type, data or size requested, this asks only whether the value exists; any failure,
    // including a missing key or an unknown root, gives false.
    return query(sPath, sName, regaccess::kRead, nullptr, nullptr, nullptr) == regcode::kSuccess;
}

clsRegistryAccess::ValueScan clsRegistryAccess::scan_values(std::string_view sPath,
                                                            std::vector<std::string>& names,
                                                            std::vector<RegistryValue>& values,
                                                            std::int32_t only_type) {
    ValueScan scan;
    if (!ParsePath(sPath) ||
        backend_->OpenKey(root_key_, sub_key_path_, &opened_key_) != regcode::kSuccess) {
        opened_key_ = 0;
        return scan;
    }
    // count stays -1 only when the key cannot be opened; from here on it counts the values
    // collected.
    scan.count = 0;
    for (std::uint32_t index = 0;; ++index) {
        std::array<char, kBufferSize> name;
        std::array<std::uint8_t, kBufferSize> data;
        name.fill(' ');
        data.fill(' ');
        std::uint32_t name_size = kBufferSize;
        std::uint32_t data_size = kBufferSize;
        std::uint32_t type = regtype::kNone;
        const long rc = backend_->EnumValue(opened_key_, index, name.data(), &name_size, &type,
                                            data.data(), &data_size);
        if (rc == regcode::kNoMoreItems) {
            break;
        }
        if (rc == regcode::kMoreData) {
            // Only an oversized item of a wanted type sets the flag, and the || keeps it set once
            // any such item is met.
            scan.left_out = scan.left_out || type_wanted(only_type, type);
            continue;
        }
        // The values collected before an error are kept, and left_out tells the caller the scan is
        // incomplete.
        if (rc != regcode::kSuccess) {
            scan.left_out = true;
            break;  // the key went away or the registry failed: stop, do not spin
        }
        if (!type_wanted(only_type, type)) {
            continue;
        }
        const std::string_view bytes(reinterpret_cast<const char*>(data.data()),
                                     std::min(data_size, kBufferSize));
        RegistryValue value;
        switch (type) {
            case regtype::kString:
                value = up_to_nul(bytes);
                break;
            case regtype::kDword: {
                // As a four-byte query reads it: shorter data padded with zeros, longer
                // data not at all.
                std::array<std::uint8_t, 4> four{};
                // Two bytes 1F 00 give 31; eight bytes leave all four at zero and give 0.
                if (bytes.size() <= four.size()) {
                    std::memcpy(four.data(), bytes.data(), bytes.size());
                }
                value = little_endian_32(four.data());
                break;
            }
            case regtype::kBinary:
                value = std::string(trim_blanks(BinToStr(bytes)));
                break;
            // Values of other types keep a default-constructed RegistryValue, while their names
            // are still listed.
            default:
                break;
        }
        // Names and values are pushed together, so the same index pairs a name with its value.
        names.emplace_back(name.data(), std::min(name_size, kBufferSize));
        values.push_back(std::move(value));
        ++scan.count;
    }
    close_opened_key();
    return scan;
}

std::int32_t clsRegistryAccess::EnumValues(std::string_view sPath, std::vector<std::string>& sName,
                                           std::vector<RegistryValue>& sValue,
                                           std::int32_t OnlyType) {
    std::vector<std::string> names;
    std::vector<RegistryValue> values;
    // The scan fills locals, so on -1 the caller's vectors stay untouched; on success they are
    // replaced, not appended to.
    const ValueScan scan = scan_values(sPath, names, values, OnlyType);
    if (scan.count < 0) {
        return -1;
    }
    sName = std::move(names);
    sValue = std::move(values);
    return scan.count;
}

clsRegistryAccess::DefaultValue clsRegistryAccess::default_string(std::string_view sPath) {
    DefaultValue result;
    std::array<std::uint8_t, kBufferSize> data;
    data.fill(' ');
    std::uint32_t size = kBufferSize;
    std::uint32_t type = regtype::kNone;
    const long rc = query(sPath, "", regaccess::kRead, &type, data.data(), &size);
    // type starts as kNone, so a failed query reads as "no string default". A non-string default
    // is not present here.
    if (type != regtype::kString || (rc != regcode::kSuccess && rc != regcode::kMoreData)) {
        return result;
    }
    result.present = true;
    // kMoreData marks a string default too long for the buffer: present but not fitting, so
    // ExportKey fails rather than write it cut short.
    result.fits = rc == regcode::kSuccess;
    if (result.fits) {
        result.text = up_to_nul(std::string_view(reinterpret_cast<const char*>(data.data()),
                                                 std::min(size, kBufferSize)));
    }
    return result;
}

}  // namespace pagerprog
