// pagerctl's JSON: documents are built as nlohmann::ordered_json (members stay in the
// order they are added) and written in pagerctl's own layout, which scripts may rely on:
//
//   {
//     "name": "value",
//     "object": {
//       "member": true
//     },
//     "plain values": ["a", "b"],
//     "objects": [
//       {"offset": 12, "a": 18, "b": 128}
//     ]
//   }
//
// The document's object and the objects in it are spread one member a line, and so are
// the arrays in it that hold objects or arrays; an array of plain values, and anything
// deeper, stays on one line with ", " and ": " between its parts. Empty ones are {} and [].
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>

namespace pagerprog::cli {

// `text` as a JSON string literal, quotes included: quotes, backslashes and control
// characters escaped, DEL as \u007f; bytes that are not valid UTF-8 are replaced by
// U+FFFD, written as the escape \ufffd (as is a U+FFFD of the text itself), so the output
// is always valid JSON. Valid UTF-8 stays as it is.
std::string json_string(std::string_view text);

// Writes `document` in the layout above, followed by a line break.
void write_json(std::ostream& out, const nlohmann::ordered_json& document);

}  // namespace pagerprog::cli
