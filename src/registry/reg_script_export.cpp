// Export of a key tree to a "REGEDIT4" registry script file.
//
//   REGEDIT4
//   <empty line>
//   [HKEY_CURRENT_USER\Software\Key]
//   @="default text"
//   "name"="text"
//   "name"=hex:01,02
//   "name"=dword:0000001F
//   <empty line>
//   [HKEY_CURRENT_USER\Software\Key\First sub-key]
//   ...
//
// Lines end with CR LF. Names and texts are written as they are, without escapes, so an
// item the import would read differently cannot be written: a line break or double quote
// anywhere, "=" in a name or a text, a name starting with a blank, "[" or ";", a string
// value named "@", and a text that ends with a blank, is "-", or starts with "hex:" or
// "dword:". Such an item, or one too long for the buffers, makes the export fail instead.
#include <cstdio>

#include "registry/ascii_text.h"
#include "registry/cls_registry_access.h"
#include "registry/root_keys.h"
#include "registry/script_file.h"

namespace pagerprog {
namespace {

bool has_any(std::string_view s, std::string_view chars) {
    return s.find_first_of(chars) != std::string_view::npos;
}

bool name_reads_back(std::string_view name, bool string_value) {
    if (has_any(name, "\r\n\"=") || (string_value && name == "@")) {
        return false;
    }
    return name.empty() || (name.front() != ' ' && name.front() != '[' && name.front() != ';');
}

bool text_reads_back(std::string_view text) {
    return !has_any(text, "\r\n\"=") && (text.empty() || text.back() != ' ') &&
           trim_blanks(text) != "-" && !istarts_with_ascii(text, "hex:") &&
           !istarts_with_ascii(text, "dword:");
}

// The path with its root written by its long name.
std::string with_long_root(std::string_view path) {
    const auto cut = path.find('\\');
    const auto root_text = path.substr(0, cut);
    for (const auto& root : kRootKeys) {
        if (iequals_ascii(root_text, root.alias) || iequals_ascii(root_text, root.long_name)) {
            return std::string(root.long_name) +
                   std::string(cut == std::string_view::npos ? "" : path.substr(cut));
        }
    }
    return std::string(path);
}

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

std::string dword_text(std::int32_t v) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X",
                  static_cast<unsigned>(static_cast<std::uint32_t>(v)));
    return digits;
}

}  // namespace

std::int32_t clsRegistryAccess::ExportToReg(std::string_view sPath, std::string_view sRegFile,
                                            bool IncludeSubkeys, const ExportOutput& Output) {
    const std::string file_name(sRegFile);
    if (script_file_exists(file_name)) {
        return 0;
    }
    NewScriptFile file;
    if (!file.create(file_name)) {
        return 0;
    }
    std::string text = "REGEDIT4\r\n\r\n";
    if (!ExportKey(sPath, text, IncludeSubkeys, Output) || !file.write(text)) {
        return 0;  // `file` removes what it created
    }
    return file.finish() ? 1 : 0;
}

bool clsRegistryAccess::ExportKey(std::string_view sPath, std::string& text, bool IncludeSubkeys,
                                  const ExportOutput& Output) {
    const std::string path = with_long_root(sPath);
    if (has_any(path, "\r\n\"")) {
        return false;
    }
    if (Output) {
        Output(path);
    }
    std::string block = "[" + path + "]\r\n";

    const DefaultValue def = default_string(path);
    if (def.present) {
        if (!def.fits || !text_reads_back(def.text)) {
            return false;
        }
        block += "@=" + quoted(def.text) + "\r\n";
    }

    std::vector<std::string> names;
    std::vector<RegistryValue> values;
    const auto scan = [&](std::int32_t type) {
        names.clear();
        values.clear();
        const ValueScan s = scan_values(path, names, values, type);
        return s.count >= 0 && !s.left_out;
    };

    if (!scan(regtype::kString)) {
        return false;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) {
            continue;  // the default value, written above
        }
        const auto& value = std::get<std::string>(values[i]);
        if (!name_reads_back(names[i], true) || !text_reads_back(value)) {
            return false;
        }
        block += quoted(names[i]) + "=" + quoted(value) + "\r\n";
    }

    if (!scan(regtype::kBinary)) {
        return false;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!name_reads_back(names[i], false)) {
            return false;
        }
        block += quoted(names[i]) +
                 "=hex:" + replace_char(std::get<std::string>(values[i]), ' ', ',') + "\r\n";
    }

    if (!scan(regtype::kDword)) {
        return false;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!name_reads_back(names[i], false)) {
            return false;
        }
        block +=
            quoted(names[i]) + "=dword:" + dword_text(std::get<std::int32_t>(values[i])) + "\r\n";
    }

    text += block + "\r\n";

    if (IncludeSubkeys) {
        std::vector<std::string> sub_keys;
        bool left_out = false;
        if (scan_keys(path, sub_keys, &left_out) < 0 || left_out) {
            return false;
        }
        for (const auto& sub_key : sub_keys) {
            if (!ExportKey(path + "\\" + sub_key, text, IncludeSubkeys, Output)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace pagerprog
