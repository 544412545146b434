// How the words of a command are read: options with and without values, "--", words that look
// like options, and which mistake is reported when there are several.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli_fixture.h"

namespace pagerprog::cli {
namespace {

// The commands are only parsed here, never run, so their handler does nothing.
int run_nothing(const Arguments&, CliIo&) {
    return 0;
}

// try knows one option of each kind: --flag takes no value, --value needs one, and --maybe may
// have one. other knows none, so the tests can see that options belong to a single command.
const std::vector<Command>& test_commands() {
    // Static, so the list outlives the call and the returned reference stays valid.
    static const std::vector<Command> commands{
        {"try",
         {{"--flag", OptionValue::None},
          {"--value", OptionValue::Required},
          {"--maybe", OptionValue::Optional}},
         run_nothing},
        {"other", {}, run_nothing},
    };
    return commands;
}

using Words = std::vector<std::string>;
using Options = std::map<std::string, std::string, std::less<>>;

// Each word goes in brackets, so empty words and spaces are visible in failure messages.
std::string shown(const Words& words) {
    std::string line;
    for (const std::string& w : words)
        line += "[" + w + "] ";
    return line;
}

// A good command gives its positional words in order and a map from options to values. An option
// without a value maps to an empty text: try a --flag b gives a and b, with --flag mapped to "".
TEST(CommandWords, AcceptedWordsGiveTheirPositionalWordsAndOptions) {
    const struct {
        Words words;
        Words positional;
        Options options;
    } cases[] = {
        {{"try"}, {}, {}},
        {{"try", "a", "--flag", "b"}, {"a", "b"}, {{"--flag", ""}}},
        {{"try", "--value", "v"}, {}, {{"--value", "v"}}},
        {{"try", "--value=v"}, {}, {{"--value", "v"}}},
        {{"try", "--value=a=b"}, {}, {{"--value", "a=b"}}},
        // A required value is the next word, whatever it looks like.
        {{"try", "--value", "--flag"}, {}, {{"--value", "--flag"}}},
        {{"try", "--value", "-1"}, {}, {{"--value", "-1"}}},
        {{"try", "--value", "--x="}, {}, {{"--value", "--x="}}},
        {{"try", "--value", "--", "--flag"}, {}, {{"--value", "--"}, {"--flag", ""}}},
        // An optional value comes only after "=".
        {{"try", "--maybe", "a"}, {"a"}, {{"--maybe", ""}}},
        {{"try", "--maybe=a"}, {}, {{"--maybe", "a"}}},
        // Texts CLI11 would read as lists or as nothing are kept as they are.
        {{"try", "--value=[a,b]", "--maybe={}"}, {}, {{"--value", "[a,b]"}, {"--maybe", "{}"}}},
        {{"try", "--value", "{}"}, {}, {{"--value", "{}"}}},
        {{"try", "-", "", "other", "try", "++", "[a,b]", "{}", "txtAddr(0)=1"},
         {"-", "", "other", "try", "++", "[a,b]", "{}", "txtAddr(0)=1"},
         {}},
        // "--" ends the options; later words are positional, "--" among them.
        {{"try", "--", "--flag", "-x", "--", "--nope=1"}, {"--flag", "-x", "--", "--nope=1"}, {}},
        {{"try", "a", "--flag", "--", "--flag"}, {"a", "--flag"}, {{"--flag", ""}}},
        // Help is answered before the parse; behind a "--" that was a value it is passed over.
        {{"try", "--value", "--", "--help", "-h", "x"}, {"x"}, {{"--value", "--"}}},
    };
    for (const auto& c : cases) {
        // parse_command gets the whole word list, command name first, and picks the command from
        // it.
        const ParsedCommand parsed = parse_command(test_commands(), c.words);
        // ASSERT ends the test at the first refused case, printing its words and the parser's
        // error.
        ASSERT_TRUE(parsed.ok) << shown(c.words) << parsed.error;
        // Options are compared as a map, so their order on the line does not matter. Positional
        // words must keep theirs.
        EXPECT_EQ(parsed.args.positional, c.positional) << shown(c.words);
        EXPECT_EQ(parsed.args.options, c.options) << shown(c.words);
    }
}

// Each mistake has one exact message, compared whole. When a command holds several mistakes, the
// leftmost one is reported, whatever kinds come after it.
TEST(CommandWords, TheFirstMistakeFromTheLeftIsReported) {
    const struct {
        Words words;
        std::string error;
    } cases[] = {
        {{"try", "--nope"}, "unknown option --nope"},
        {{"try", "--nope=x"}, "unknown option --nope"},
        {{"try", "--Flag"}, "unknown option --Flag"},
        {{"try", "-x"}, "unknown option -x"},
        {{"try", "-f=1"}, "unknown option -f"},
        {{"try", "-1"}, "unknown option -1"},
        {{"try", "---flag"}, "unknown option ---flag"},
        {{"try", "-!"}, "unknown option -!"},
        {{"try", "--=x"}, "unknown option --"},
        {{"try", "--help=x"}, "unknown option --help"},
        {{"try", "-hx"}, "unknown option -hx"},
        {{"try", "--flag=x"}, "option --flag takes no value"},
        {{"try", "--flag="}, "option --flag takes no value"},
        {{"try", "--flag=true"}, "option --flag takes no value"},
        {{"try", "--flag", "--flag"}, "option --flag given twice"},
        {{"try", "--value"}, "option --value needs a value"},
        {{"try", "--value="}, "option --value needs a value"},
        {{"try", "--value", ""}, "option --value needs a value"},
        {{"try", "--value=", "x"}, "option --value needs a value"},
        {{"try", "--value", "a", "--value"}, "option --value given twice"},
        {{"try", "--value", "a", "--value="}, "option --value given twice"},
        {{"try", "--maybe="}, "option --maybe= needs a value after the ="},
        {{"try", "--maybe", "--maybe=x"}, "option --maybe given twice"},
        // Several mistakes: the leftmost one.
        {{"try", "--nope", "--flag", "--flag"}, "unknown option --nope"},
        {{"try", "--flag", "--flag", "--nope"}, "option --flag given twice"},
        {{"try", "--nope", "--value"}, "unknown option --nope"},
        {{"try", "-1", "--value"}, "unknown option -1"},
        {{"try", "--flag=x", "--nope"}, "option --flag takes no value"},
        {{"try", "--a", "--b"}, "unknown option --a"},
        {{"try", "--maybe=", "--value"}, "option --maybe= needs a value after the ="},
        {{"try", "--value", "", "--nope"}, "option --value needs a value"},
    };
    // The cases with --value show that an empty value counts as none, whether it comes after = or
    // as the next word.
    for (const auto& c : cases) {
        const ParsedCommand parsed = parse_command(test_commands(), c.words);
        // A refused parse sets ok to false and carries its message in error.
        EXPECT_FALSE(parsed.ok) << shown(c.words);
        EXPECT_EQ(parsed.error, c.error) << shown(c.words);
    }
}

// --flag is try's option. other declares no options, so it refuses --flag as unknown instead of
// borrowing it.
TEST(CommandWords, EachCommandKnowsOnlyItsOwnOptions) {
    const ParsedCommand parsed = parse_command(test_commands(), Words{"other", "--flag"});
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.error, "unknown option --flag");
}

using PagerctlWords = test::CliTest;

// The program's own words, with the command's name in front of each mistake.
TEST_F(PagerctlWords, UsageErrorsReadExactly) {
    // a.tbl exists, so each case fails on its words alone.
    make_table("a.tbl");
    // The whole of standard error is compared: "pagerctl ", the command's name, a colon, the
    // message and one newline. Standard output must stay empty.
    const struct {
        Words args;
        std::string err;
    } cases[] = {
        {{"show", "a.tbl", "--json=x"}, "pagerctl show: option --json takes no value\n"},
        {{"write", "a.tbl", "--simulate="},
         "pagerctl write: option --simulate= needs a value after the =\n"},
        {{"verify", "a.tbl", "--link", "usb", "--link"},
         "pagerctl verify: option --link given twice\n"},
        {{"diff", "a.tbl", "-1"}, "pagerctl diff: unknown option -1\n"},
        // Words after "--" reach the command as files or assignments.
        {{"read", "out.tbl", "--", "--simulate"},
         "pagerctl read: give exactly one output file (pagerctl help read)\n"},
        {{"set", "a.tbl", "--", "--jsn"}, "pagerctl set: \"--jsn\" is not NAME=VALUE\n"},
    };
    for (const auto& c : cases) {
        const test::PagerctlRun r = run(c.args);
        EXPECT_EQ(r.status, 2) << shown(c.args);
        EXPECT_EQ(r.err, c.err) << shown(c.args);
        EXPECT_EQ(r.out, "") << shown(c.args);
    }
}

}  // namespace
}  // namespace pagerprog::cli
