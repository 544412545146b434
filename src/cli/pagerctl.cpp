#include "cli/pagerctl.h"

#include <algorithm>
#include <array>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"

namespace pagerprog::cli {

namespace {

using Command = int (*)(std::span<const std::string>, CliIo&);

struct CommandEntry {
    std::string_view name;
    Command run;
};

constexpr std::array<CommandEntry, 8> kCommands{{
    {"show", show_command},
    {"set", set_command},
    {"diff", diff_command},
    {"read", read_command},
    {"write", write_command},
    {"verify", verify_command},
    {"ports", ports_command},
    {"udev-rule", udev_rule_command},
}};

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
    const auto entry = std::find_if(kCommands.begin(), kCommands.end(),
                                    [&](const CommandEntry& c) { return c.name == first; });
    if (entry == kCommands.end()) {
        io.err << "pagerctl: no command called \"" << first << "\" (pagerctl --help lists them)\n";
        return kExitUsage;
    }
    const std::span<const std::string> words = args.subspan(1);
    if (asks_for_help(words)) {
        io.out << command_help(entry->name).value_or(std::string{});
        return kExitOk;
    }
    return entry->run(words, io);
}

}  // namespace pagerprog::cli
