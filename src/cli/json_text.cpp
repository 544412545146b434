/*
 * Prints JSON in pagerctl's layout. write_value recurses and puts a container's members one per
 * line only where spread allows it; otherwise they go on one line, separated by a comma and a
 * space. json_string escapes keys and strings, and also turns DEL and U+FFFD into escapes.
 * write_json adds the closing newline.
 */
#include "cli/json_text.h"

namespace pagerprog::cli {

namespace {

using Json = nlohmann::ordered_json;

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that itself contains `from` is
    // not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Spread one member or element a line (see the header).
bool spread(const Json& value, int depth) {
    // Example: {"a": [1, 2]} at depth 0 spreads, while its array holds no object or array and
    // stays on one line. Anything at depth 2, or anything empty such as [], never spreads.
    if (depth >= 2 || value.empty()) {
        return false;
    }
    if (value.is_object()) {
        return true;
    }
    for (const Json& item : value) {
        if (item.is_structured()) {
            return true;
        }
    }
    return false;
}

void write_value(std::ostream& out, const Json& value, int depth) {
    if (value.is_string()) {
        out << json_string(value.get_ref<const std::string&>());
        return;
    }
    if (!value.is_structured()) {
        out << value.dump();  // numbers, true, false, null
        return;
    }
    const bool object = value.is_object();
    const bool lines = spread(value, depth);
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    out << (object ? '{' : '[');
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        out << (first ? "" : ",");
        if (lines) {
            out << '\n' << indent;
        } else if (!first) {
            out << ' ';
        }
        if (object) {
            out << json_string(it.key()) << ": ";
        }
        write_value(out, it.value(), depth + 1);
        first = false;
    }
    if (lines) {
        out << '\n' << std::string(static_cast<std::size_t>(depth) * 2, ' ');
    }
    out << (object ? '}' : ']');
}

}  // namespace

std::string json_string(std::string_view text) {
    std::string out = Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    // nlohmann-json leaves DEL and U+FFFD as they are; pagerctl has always escaped them,
    // so a replaced byte stays visible in the text.
    replace_all(out, "\x7F", "\\u007f");
    replace_all(out, "\xEF\xBF\xBD", "\\ufffd");
    return out;
}

void write_json(std::ostream& out, const Json& document) {
    write_value(out, document, 0);
    out << '\n';
}

}  // namespace pagerprog::cli
