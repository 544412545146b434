// The arguments after a command's name: positional words and the command's options.
// An option is "--name", "--name VALUE" or "--name=VALUE" as its rule says; "--help"
// (or "-h") is known to every command; "--" ends the options.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pagerprog::cli {

enum class OptionValue {
    None,      // a flag: --json
    Required,  // --link usb or --link=usb
    Optional,  // --simulate or --simulate=FILE (a value only after "=")
};

struct OptionRule {
    std::string_view name;  // with the dashes: "--link"
    OptionValue value = OptionValue::None;
};

struct Arguments {
    bool ok = true;
    std::string error;  // what is wrong, for the user, when not ok
    bool help = false;
    std::vector<std::string> positional;
    // Options given, by name; a flag or a value-less optional option maps to "".
    std::map<std::string, std::string, std::less<>> options;

    bool has(std::string_view name) const { return options.find(name) != options.end(); }
    std::optional<std::string> value(std::string_view name) const;
};

Arguments parse_arguments(std::span<const std::string> args, std::span<const OptionRule> rules);

}  // namespace pagerprog::cli
