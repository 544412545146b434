#include "codecs/box_text.h"

#include <gtest/gtest.h>

namespace pagerprog {
namespace {

TEST(BoxText, CountsCharactersNotBytes) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 0},
        {"12-U", 4},
        {"\xC3\xBC", 1},  // one two-byte character
        {"a\xE2\x82\xAC"
         "b",
         3},                      // a three-byte character between two
        {"\xF0\x9F\x98\x80", 1},  // one four-byte character
        {"\xFF\xFE", 2},          // bytes that start nothing count one each
        {"\xC3", 1},              // a cut-off sequence
        {"\xE2\x82"
         "A",
         3},              // a broken sequence is not swallowed
        {"\x80\x80", 2},  // stray continuation bytes
    };
    for (const auto& [text, length] : cases) {
        EXPECT_EQ(text_length(text), length) << text;
    }
}

TEST(BoxText, UpperCasesLettersOnly) {
    EXPECT_EQ(upper_case_key('u'), 'U');
    EXPECT_EQ(upper_case_key('f'), 'F');
    EXPECT_EQ(upper_case_key('U'), 'U');
    EXPECT_EQ(upper_case_key('-'), '-');
    EXPECT_EQ(upper_case_key('\xFC'), '\xFC');
    EXPECT_EQ(upper_case_text("12-u [a]z\xC3\xBC"), "12-U [A]Z\xC3\xBC");
}

}  // namespace
}  // namespace pagerprog
