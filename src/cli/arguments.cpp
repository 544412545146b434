/*
 * Splits a command's words into positional words and options checked against the command's rules.
 * It stops at the first mistake from the left, which returns an Arguments with ok false and only
 * the error text.
 */
#include "cli/arguments.h"

namespace pagerprog::cli {

// Nothing when the option was not given; a flag that was given yields an empty string.
std::optional<std::string> Arguments::value(std::string_view name) const {
    const auto it = options.find(name);
    if (it == options.end())
        return std::nullopt;
    return it->second;
}

namespace {

const OptionRule* find_rule(std::span<const OptionRule> rules, std::string_view name) {
    for (const OptionRule& rule : rules) {
        if (rule.name == name)
            return &rule;
    }
    return nullptr;
}

Arguments failed(std::string error) {
    Arguments a;
    a.ok = false;
    a.error = std::move(error);
    return a;
}

}  // namespace

Arguments parse_arguments(std::span<const std::string> args, std::span<const OptionRule> rules) {
    Arguments parsed;
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and any word not starting with a dash are positional, as is every word after
        // "--".
        if (options_ended || arg.size() < 2 || arg[0] != '-') {
            parsed.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        // Help is recorded apart from the options, needs no rule and may be given more than once.
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
            continue;
        }
        // Without "=", npos makes the name the whole word.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const OptionRule* rule = find_rule(rules, name);
        if (rule == nullptr)
            return failed("unknown option " + name);
        if (parsed.has(name))
            return failed("option " + name + " given twice");
        std::string value;
        switch (rule->value) {
            case OptionValue::None:
                if (equals != std::string::npos)
                    return failed("option " + name + " takes no value");
                break;
            case OptionValue::Required:
                if (equals != std::string::npos) {
                    value = arg.substr(equals + 1);
                } else if (i + 1 < args.size()) {
                    value = args[++i];
                } else {
                    return failed("option " + name + " needs a value");
                }
                if (value.empty())
                    return failed("option " + name + " needs a value");
                break;
            // Never takes the next word: in "--simulate FILE", FILE stays positional.
            case OptionValue::Optional:
                if (equals != std::string::npos) {
                    value = arg.substr(equals + 1);
                    if (value.empty())
                        return failed("option " + name + "= needs a value after the =");
                }
                break;
        }
        parsed.options.emplace(name, std::move(value));
    }
    return parsed;
}

}  // namespace pagerprog::cli
