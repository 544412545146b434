// Import of a "REGEDIT4" registry script file (see reg_script_export.cpp for the format).
//
// The first line must read REGEDIT4 (any letter case); lines end with CR LF. A line that,
// with its double quotes removed and trimmed, starts with "[" names a key: "[path]" creates
// the key (so keys without values come back too) and sets it as the key the following value
// lines go to, "[-path]" deletes a key. A value line is taken
// with its double quotes removed and trimmed, and split at "=": name, then text (anything
// after a second "=" is dropped); "@" names the default value. The text decides:
//   "-"              delete the value
//   "hex:01,02"      binary value
//   "dword:0000001F" number (hexadecimal, 32 bits)
//   anything else    string value ("@=" with an empty text deletes the default value)
// Empty lines, lines starting with ";", lines without "=", and lines before the first key
// are skipped. A key line without its closing "]", or a number of more than 32 bits, is a
// broken file: the import stops there with 0 and keeps what it did before.
#include <optional>
#include <vector>

#include "registry/ascii_text.h"
#include "registry/cls_registry_access.h"
#include "registry/script_file.h"

namespace pagerprog {
namespace {

std::vector<std::string_view> crlf_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (true) {
        const auto end = text.find("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return lines;
        }
        text.remove_prefix(end + 2);
    }
}

// Hexadecimal digits up to the first other character (none read as 0); nothing when the
// number needs more than 32 bits.
std::optional<std::int32_t> hex_number(std::string_view text) {
    std::uint64_t value = 0;
    for (char c : text) {
        const char u = upper_ascii(c);
        int digit = -1;
        if (u >= '0' && u <= '9') {
            digit = u - '0';
        } else if (u >= 'A' && u <= 'F') {
            digit = u - 'A' + 10;
        }
        if (digit < 0) {
            break;
        }
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFull) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

std::int32_t clsRegistryAccess::ImportFromReg(std::string_view sRegFile) {
    create_key_if_doesnt_exist_ = true;
    const auto content = read_script_file(std::string(sRegFile), kMaxScriptFileBytes);
    if (!content) {
        return 0;
    }
    const auto lines = crlf_lines(*content);
    if (upper_ascii(lines.front()) != "REGEDIT4") {
        return 0;
    }
    std::optional<std::string> key;  // where value lines go; none before the first key line
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string unquoted = without_char(lines[i], '"');
        const std::string_view line = trim_blanks(unquoted);
        if (!line.empty() && line.front() == '[') {
            if (line.size() < 2 || line.back() != ']') {
                return 0;
            }
            const std::string_view path = line.substr(1, line.size() - 2);
            if (!path.empty() && path.front() == '-') {
                KillKey(path.substr(1));
                key.reset();
            } else {
                key = std::string(path);
                CreateKey(*key);
            }
            continue;
        }
        if (!key || line.empty() || line.front() == ';') {
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        const std::string_view name = line.substr(0, eq);
        const std::string_view rest = line.substr(eq + 1);
        const std::string_view value = rest.substr(0, rest.find('='));
        if (trim_blanks(value) == "-") {
            KillValue(*key, name);
        } else if (istarts_with_ascii(value, "hex:")) {
            WriteBinary(*key, name, replace_char(value.substr(4), ',', ' '));
        } else if (istarts_with_ascii(value, "dword:")) {
            const auto number = hex_number(value.substr(6));
            if (!number) {
                return 0;
            }
            WriteDWORD(*key, name, *number);
        } else {
            WriteString(*key, name, value);
            if (name == "@" && value.empty()) {
                KillValue(*key, "");
            }
        }
    }
    return 1;
}

}  // namespace pagerprog
