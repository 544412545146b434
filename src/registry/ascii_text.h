// Small text rules the registry class works with: letter case of A-Z only (names are bytes
// in the system's code page), blanks are the space character.
#pragma once

#include <string>
#include <string_view>

namespace pagerprog {

inline char upper_ascii(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

inline std::string upper_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = upper_ascii(c);
    }
    return out;
}

inline bool iequals_ascii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper_ascii(a[i]) != upper_ascii(b[i])) {
            return false;
        }
    }
    return true;
}

inline bool istarts_with_ascii(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && iequals_ascii(s.substr(0, prefix.size()), prefix);
}

// Without blanks at either end.
inline std::string_view trim_blanks(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

inline std::string without_char(std::string_view s, char gone) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c != gone) {
            out.push_back(c);
        }
    }
    return out;
}

inline std::string replace_char(std::string_view s, char from, char to) {
    std::string out(s);
    for (char& c : out) {
        if (c == from) {
            c = to;
        }
    }
    return out;
}

}  // namespace pagerprog
