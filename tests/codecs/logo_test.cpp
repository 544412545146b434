/*
 * Checks the logo codec, which stores twelve characters as four-bit codes, two per byte, in the
 * six bytes from kLogoAddress. trans maps a code to its shown character and trans1 maps a typed
 * character back. encode_logo checks the text and writes it padded with code 12, and read_logo
 * decodes the bytes and trims blanks from the end. Each encode is compared with the patterned
 * image, so only 0x2A-0x2F may change, and a refused text must keep the logo stored before it.
 */
#include "codecs/logo.h"

#include <gtest/gtest.h>

#include <array>

#include "image/messages.h"
#include "patterned_image.h"

namespace pagerprog {
namespace {

using testing::patterned_image;
using LogoBytes = std::array<std::uint8_t, 6>;

// Copies the six logo bytes out so that a case can compare them with one array equality.
LogoBytes logo_bytes(const PagerImage& image) {
    LogoBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = image[static_cast<std::size_t>(kLogoAddress) + i];
    }
    return bytes;
}

TEST(Logo, TransAndTrans1FollowTheCodeTable) {
    for (int code = 0; code < 16; ++code) {
        const char shown = trans(static_cast<std::uint8_t>(code));
        EXPECT_EQ(shown, kLogoCharacters[static_cast<std::size_t>(code)]);
        // Code 10 is shown as a space, which is typed back as code 12.
        EXPECT_EQ(trans1(shown), code == 10 ? 12 : code) << code;
    }
    // Letters the table lacks, lowercase 'u', punctuation outside the table, control bytes and a
    // non-ASCII lead byte all map to -1.
    for (const char c : {'A', 'u', 'a', '.', '+', '\t', '\0', '\xC3'}) {
        EXPECT_EQ(trans1(c), -1) << int{c};
    }
}

TEST(Logo, EncodesTextAndPadsWithSpaces) {
    struct Case {
        const char* text;
        LogoBytes bytes;
        const char* shown;
    };
    // Codes pack high nibble first: "12-U" gives 0x12 then 0xDB, so '-' is code 13 and 'U' is code
    // 11, and the unused places become 0xCC. A space is also code 12, so all-space text reads back
    // as "". A leading space survives, as " 1" becomes 0xC1.
    const Case cases[] = {
        {"12-U", {0x12, 0xDB, 0xCC, 0xCC, 0xCC, 0xCC}, "12-U"},
        {"", {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}, ""},
        {"   ", {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}, ""},
        {"[]U- 0987654", {0xFE, 0xBD, 0xC0, 0x98, 0x76, 0x54}, "[]U- 0987654"},
        {" 1", {0xC1, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}, " 1"},
        {"123", {0x12, 0x3C, 0xCC, 0xCC, 0xCC, 0xCC}, "123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PagerImage image = patterned_image();
        const PagerImage before = image;
        const EditResult r = encode_logo(image, c.text);
        EXPECT_TRUE(r.stored);
        EXPECT_FALSE(r.warned());
        EXPECT_FALSE(r.redisplay);
        EXPECT_EQ(logo_bytes(image), c.bytes);
        EXPECT_EQ(read_logo(image), c.shown);
        // Nothing outside 0x2A-0x2F moves.
        for (std::size_t i = 0; i < image.size(); ++i) {
            // ASSERT stops the case at the first stray write and reports its index.
            if (i < 0x2A || i > 0x2F) {
                ASSERT_EQ(image[i], before[i]) << i;
            }
        }
    }
}

TEST(Logo, RefusalsLeaveTheStoredLogo) {
    const std::pair<const char*, std::string_view> cases[] = {
        {"A", msg::kLogoInvalidChar},
        {"12a", msg::kLogoInvalidChar},
        {"u", msg::kLogoInvalidChar},
        {"1\xC3\xBC", msg::kLogoInvalidChar},            // "1ü": two characters, one not valid
        {"12345678901\xC3\xBC", msg::kLogoInvalidChar},  // twelve characters, 13 bytes
        {"1234567890123", msg::kLogoTooLong},
        {"123456789012A", msg::kLogoTooLong},  // length is checked first
    };
    for (const auto& [text, warning] : cases) {
        SCOPED_TRACE(text);
        PagerImage image = patterned_image();
        // Each case first stores "12-U" so the test can see that a refused text keeps it, both in
        // the bytes and in what read_logo shows.
        ASSERT_TRUE(encode_logo(image, "12-U").stored);
        const PagerImage before = image;
        const EditResult r = encode_logo(image, text);
        EXPECT_FALSE(r.stored);
        EXPECT_EQ(r.warning, warning);
        EXPECT_TRUE(r.redisplay);
        EXPECT_EQ(image, before);
        EXPECT_EQ(read_logo(image), "12-U");
    }
}

TEST(Logo, ReadShowsCodeTenAsSpaceAndTrimsTheEnd) {
    PagerImage image = patterned_image();
    // The nibbles are 1,2,A,A,3,4,C,A,A,C,C,C. The inner A,A show as two spaces, and everything
    // after "34" is blank and so trimmed, giving "12  34".
    const LogoBytes bytes{0x12, 0xAA, 0x34, 0xCA, 0xAC, 0xCC};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        image[static_cast<std::size_t>(kLogoAddress) + i] = bytes[i];
    }
    EXPECT_EQ(read_logo(image), "12  34");
    // The first three bytes become C,A,A,C,A,A. The last three already hold only A and C, so every
    // nibble is blank and nothing is left after trimming.
    image[0x2A] = 0xCA;
    image[0x2B] = 0xAC;
    image[0x2C] = 0xAA;
    EXPECT_EQ(read_logo(image), "");
}

}  // namespace
}  // namespace pagerprog
