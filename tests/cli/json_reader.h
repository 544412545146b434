// pagerctl's JSON output read back for the tests, with nlohmann-json: objects keep their
// members in order. A text that is not exactly one JSON value, or an object that names a
// member twice, is refused.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pagerprog::test {

using Json = nlohmann::ordered_json;

inline std::optional<Json> read_json(std::string_view text) {
    std::vector<std::set<std::string>> names;  // of each object open at the moment
    bool repeated = false;
    const Json::parser_callback_t note = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            names.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            names.pop_back();
        } else if (event == Json::parse_event_t::key) {
            repeated = repeated || !names.back().insert(parsed.get<std::string>()).second;
        }
        return true;
    };
    Json json = Json::parse(text, note, false);
    if (json.is_discarded() || repeated) {
        return std::nullopt;
    }
    return json;
}

}  // namespace pagerprog::test
