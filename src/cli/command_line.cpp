#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace pagerprog::cli {

std::optional<std::string> Arguments::value(std::string_view name) const {
    const auto it = options.find(name);
    if (it == options.end())
        return std::nullopt;
    return it->second;
}

std::vector<OptionRule> option_rules(std::initializer_list<std::span<const OptionRule>> groups,
                                     std::initializer_list<OptionRule> more) {
    std::vector<OptionRule> rules;
    for (const std::span<const OptionRule> group : groups)
        rules.insert(rules.end(), group.begin(), group.end());
    rules.insert(rules.end(), more.begin(), more.end());
    return rules;
}

namespace {

// CLI11 reads a few words otherwise than this command line: "-1", "---x" or "-!" as
// positional words where they are options we do not know, "--name=" as "--name" followed by
// the next word, "[a,b]" as two words, "{}" as none, "--flag=true" as the flag. So every word
// reaches CLI11 marked, and CLI11 sees only what kind of word it is:
//   a positional word                   NUL + word
//   --name=VALUE                        --name= + NUL + VALUE
//   an option that names none of ours   -- + NUL + word ("-x", "--9", "-!", ...)
//   --name, "--", "--help", "-h"        as it is
// No argument of a program can hold a NUL, so unmark() gives back every word exactly.
constexpr char kMark = '\0';
constexpr std::string_view kUnknownOptionMark{"--\0", 3};

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string mark(const std::string& word) {
    if (word == "--" || word == "--help" || word == "-h")
        return word;
    if (word.size() < 2 || word[0] != '-')
        return kMark + word;
    const std::size_t equals = word.find('=');
    if (word[1] == '-' && word.size() > 2 && is_letter(word[2]) &&
        word.compare(0, equals, "--help") != 0) {
        if (equals == std::string::npos)
            return word;
        return word.substr(0, equals + 1) + kMark + word.substr(equals + 1);
    }
    return std::string(kUnknownOptionMark) + word;
}

std::string unmark(const std::string& text) {
    if (text.starts_with(kUnknownOptionMark))
        return text.substr(kUnknownOptionMark.size());
    if (!text.empty() && text.front() == kMark)
        return text.substr(1);
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos && equals + 1 < text.size() && text[equals + 1] == kMark)
        return text.substr(0, equals + 1) + text.substr(equals + 2);
    return text;
}

// A mistake in the words, with the text the user reads.
class Refusal : public CLI::ParseError {
  public:
    explicit Refusal(std::string text)
        : CLI::ParseError("Refusal", std::move(text), CLI::ExitCodes::ArgumentMismatch) {}
};

// An option CLI11 found no rule for, in the order given; nothing when there is none.
std::optional<std::string> first_unknown_option(const CLI::App& command) {
    for (const std::string& word : command.remaining()) {
        if (word == "--")  // where the options ended, kept among the leftovers
            continue;
        const std::string option = unmark(word);
        return option.substr(0, option.find('='));
    }
    return std::nullopt;
}

void refuse_unknown_option(const CLI::App& command) {
    if (const auto option = first_unknown_option(command))
        throw Refusal("unknown option " + *option);
}

// Checks one occurrence of an option as CLI11 hands it over, the words before it already
// checked, and records it.
void take_option(const OptionRule& rule, const CLI::results_t& results, const CLI::App& command,
                 Arguments& parsed) {
    refuse_unknown_option(command);  // an unknown option before this one
    const std::string name(rule.name);
    if (parsed.has(name))
        throw Refusal("option " + name + " given twice");
    // CLI11 gives a flag "true", or the marked text after its "=".
    const std::string given = results.empty() ? std::string() : results.front();
    const bool after_equals = !given.empty() && given.front() == kMark;
    std::string value;
    switch (rule.value) {
        case OptionValue::None:
            if (after_equals)
                throw Refusal("option " + name + " takes no value");
            break;
        case OptionValue::Required:
            value = unmark(given);
            if (value.empty())
                throw Refusal("option " + name + " needs a value");
            break;
        case OptionValue::Optional:
            if (after_equals) {
                value = unmark(given);
                if (value.empty())
                    throw Refusal("option " + name + "= needs a value after the =");
            }
            break;
    }
    parsed.options.emplace(name, std::move(value));
}

// Adds `command` as a subcommand whose options record themselves into `parsed` as they
// are parsed, so that the first mistake from the left stops the parse.
CLI::App* add_command(CLI::App& app, const Command& command, Arguments& parsed) {
    CLI::App* sub = app.add_subcommand(std::string(command.name));
    // Every positional word. It never has all it wants, so that a "--" is kept inside the
    // command (with all it wants, CLI11 would hand the words after "--" back to pagerctl).
    sub->add_option("words")
        ->expected(CLI::detail::expected_max_vector_size, CLI::detail::expected_max_vector_size)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    // Answered before parsing; one behind a "--" that was an option's value is passed over.
    sub->add_flag("-h,--help");
    for (const OptionRule& rule : command.options) {
        CLI::Option* option = sub->add_option(std::string(rule.name),
                                              [rule, sub, &parsed](const CLI::results_t& results) {
                                                  take_option(rule, results, *sub, parsed);
                                                  return true;
                                              });
        // A value of its own only for a required one; the others take one only after "=".
        option->expected(rule.value == OptionValue::Required ? 1 : 0);
        option->trigger_on_parse();
    }
    return sub;
}

}  // namespace

ParsedCommand parse_command(std::span<const Command> commands, std::span<const std::string> words) {
    ParsedCommand result;
    if (words.empty()) {
        result.error = "no command given";
        return result;
    }
    CLI::App app("", "pagerctl");
    app.set_help_flag();  // pagerctl answers help with its own pages
    app.require_subcommand(1);
    CLI::App* chosen = nullptr;
    for (const Command& command : commands) {
        CLI::App* sub = add_command(app, command, result.args);
        if (command.name == words.front())
            chosen = sub;
    }
    if (chosen == nullptr) {
        result.error = "no command called \"" + words.front() + "\"";
        return result;
    }

    // CLI11 takes the words last to first.
    std::vector<std::string> reversed;
    for (std::size_t i = words.size(); i > 1; --i)
        reversed.push_back(mark(words[i - 1]));
    reversed.push_back(words.front());
    try {
        app.parse(reversed);
    } catch (const Refusal& refusal) {
        result.error = refusal.what();
        return result;
    } catch (const CLI::ExtrasError&) {
        result.error = "unknown option " + first_unknown_option(*chosen).value_or(std::string());
        return result;
    } catch (const CLI::ArgumentMismatch&) {
        // The last word is an option that wants a value and finds no word left for it.
        const std::string name = words.back();
        if (const auto unknown = first_unknown_option(*chosen))
            result.error = "unknown option " + *unknown;
        else if (result.args.has(name))
            result.error = "option " + name + " given twice";
        else
            result.error = "option " + name + " needs a value";
        return result;
    } catch (const CLI::ParseError& error) {
        result.error = error.what();
        return result;
    }
    for (const std::string& word : chosen->get_option("words")->results())
        result.args.positional.push_back(unmark(word));
    result.ok = true;
    return result;
}

}  // namespace pagerprog::cli
