// pagerctl's commands as the command line knows them, and the parse of one command's words
// (CLI11 underneath: every command is a subcommand). An option is "--name",
// "--name VALUE" or "--name=VALUE" as its rule says; "--" ends the options; every other word
// is positional.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_io.h"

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

// The words of one command, parsed.
struct Arguments {
    std::vector<std::string> positional;
    // Options given, by name; a flag or a value-less optional option maps to "".
    std::map<std::string, std::string, std::less<>> options;

    bool has(std::string_view name) const { return options.find(name) != options.end(); }
    std::optional<std::string> value(std::string_view name) const;
};

// A command of pagerctl: its name, the options it takes (its other words are positional) and
// what runs it once its words are parsed. `run` returns the exit status.
struct Command {
    std::string_view name;
    std::vector<OptionRule> options;
    int (*run)(const Arguments&, CliIo&);
};

// The rules of several groups, one after the other, then `more`.
std::vector<OptionRule> option_rules(std::initializer_list<std::span<const OptionRule>> groups,
                                     std::initializer_list<OptionRule> more = {});

struct ParsedCommand {
    bool ok = false;
    std::string error;  // what is wrong, for the user, when not ok
    Arguments args;
};

// `words` are a command's name, which must be one of `commands`, and the words after it. The
// first mistake in the words, from the left, is the one reported. The caller answers "--help"
// and "-h" before parsing; one that still reaches the parser (behind a "--" taken as an
// option's value) is passed over.
ParsedCommand parse_command(std::span<const Command> commands, std::span<const std::string> words);

}  // namespace pagerprog::cli
