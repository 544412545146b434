/*
 * Writes and reads the layout record kept in a control's tag: the writer appends design positions
 * and font size as "#"-ended numbers, and the reader scans five fields back with a lenient
 * leading-number conversion, so a tag that also holds other text still yields values.
 */
#include "editor/layout_record.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pagerprog {

std::string decimal_text(double value) {
    // Whole numbers below 1e15 print as integers: 9.0 gives "9".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    // The shortest text that reads back as the same single-precision value, as the
    // toolkit prints its sizes ("8.25", "6.75").
    char buffer[32];
    // Tries 1 to 9 significant digits until the text reads back as the same float: 8.25 stops at
    // "8.25" with three; if none matches, the nine-digit text stays.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (static_cast<float>(std::strtod(buffer, nullptr)) == static_cast<float>(value))
            break;
    }
    return buffer;
}

std::string layout_record_text(const std::optional<Geometry>& design, double font_size) {
    std::string out = ",#";
    if (design) {
        for (int v : {design->left, design->top, design->width, design->height})
            out += std::to_string(v) + "#";
    }
    if (font_size > 0)
        out += decimal_text(font_size) + "#";
    return out;
}

namespace {

// The leading number of a text as the toolkit's decimal conversion reads it: blanks,
// an optional sign, digits with an optional fraction; 0 when there is none.
double leading_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        number += text[i++];
    // Only the first point counts: "1.2.3" reads as 1.2.
    bool point = false;
    bool digits = false;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number += c;
        ++i;
    }
    if (!digits)
        return 0;
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace

std::optional<LayoutRecord> parse_layout_record(std::string_view tag) {
    std::size_t pos = tag.find('#');
    if (pos == std::string_view::npos)
        return std::nullopt;
    ++pos;
    double values[5] = {0, 0, 0, 0, 0};
    for (double& v : values) {
        const std::size_t next = tag.find('#', pos);
        // A missing "#" makes this and every later field 0: ",#10#20#" gives left 10, top 20 and
        // the other three 0.
        if (next == std::string_view::npos) {
            v = 0;
            pos = tag.size();
            continue;
        }
        // An empty field between two "#" reads as 0.
        v = leading_number(tag.substr(pos, next - pos));
        pos = next + 1;
    }
    return LayoutRecord{values[0], values[1], values[2], values[3], values[4]};
}

}  // namespace pagerprog
