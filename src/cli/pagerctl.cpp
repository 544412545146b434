#include "cli/pagerctl.h"

#include <algorithm>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/link_options.h"
#include "cli/production_line.h"

namespace pagerprog::cli {

namespace {

// Every command with its options; the words that are no option are positional. A new
// command gets its line here (and its page in help_text.cpp); a new option gets its rule in
// its command's line, or in the group the commands that take it share, and the command reads
// it from its Arguments by name.
const std::vector<Command>& commands() {
    static const std::vector<OptionRule> json{{"--json", OptionValue::None}};
    // What read, write and verify take: the link options, then their own.
    static const std::vector<OptionRule> programming =
        option_rules({kLinkOptionRules}, {{"--verbose", OptionValue::None}});
    static const std::vector<Command> table{
        {"show", json, show_command},
        {"set", {}, set_command},
        {"diff", json, diff_command},
        {"read", programming, read_command},
        {"write", option_rules({programming, kProductionOptionRules}), write_command},
        {"verify", programming, verify_command},
        {"ports", {{"--port-io", OptionValue::Required}}, ports_command},
        {"udev-rule", {{"--serial-port", OptionValue::Required}}, udev_rule_command},
        {"page",
         {{"--capcode", OptionValue::Required},
          {"--function", OptionValue::Required},
          {"--message", OptionValue::Required},
          {"--audio", OptionValue::Required},
          {"--iq", OptionValue::Required},
          {"--sample-rate", OptionValue::Required},
          {"--baud", OptionValue::Required}},
         page_command},
    };
    return table;
}

// --help or -h among the command's words, before any "--".
bool asks_for_help(std::span<const std::string> words) {
    for (const std::string& word : words) {
        if (word == "--")
            return false;
        if (word == "--help" || word == "-h")
            return true;
    }
    return false;
}

}  // namespace

int run_pagerctl(std::span<const std::string> args, CliIo& io, std::string_view version) {
    if (args.empty()) {
        io.err << "pagerctl: no command given (pagerctl --help lists them)\n";
        return kExitUsage;
    }
    const std::string& first = args.front();
    if (first == "--version") {
        io.out << "pagerctl " << version << '\n';
        return kExitOk;
    }
    if (first == "--help" || first == "-h") {
        io.out << general_help();
        return kExitOk;
    }
    if (first == "help") {
        if (args.size() == 1) {
            io.out << general_help();
            return kExitOk;
        }
        if (args.size() > 2) {
            io.err << "pagerctl help: give one command\n";
            return kExitUsage;
        }
        if (const auto page = command_help(args[1])) {
            io.out << *page;
            return kExitOk;
        }
        io.err << "pagerctl help: no command called \"" << args[1] << "\"\n";
        return kExitUsage;
    }
    const std::vector<Command>& known = commands();
    const auto command =
        std::find_if(known.begin(), known.end(), [&](const Command& c) { return c.name == first; });
    if (command == known.end()) {
        io.err << "pagerctl: no command called \"" << first << "\" (pagerctl --help lists them)\n";
        return kExitUsage;
    }
    if (asks_for_help(args.subspan(1))) {
        io.out << command_help(command->name).value_or(std::string{});
        return kExitOk;
    }
    const ParsedCommand parsed = parse_command(known, args);
    if (!parsed.ok) {
        io.err << "pagerctl " << command->name << ": " << parsed.error << '\n';
        return kExitUsage;
    }
    return command->run(parsed.args, io);
}

}  // namespace pagerprog::cli
