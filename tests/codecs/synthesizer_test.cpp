/*
 * Checks the synthesizer codec, which turns a frequency in 10 Hz units into the PLL bytes
 * 0x30-0x3D, with the top of the GP reference word in 0x03, and back. SetFreqPLL writes the
 * digits, increment, N word and R word for a range, step and multiplier, and read_freq and
 * read_pll decode them into the step, frequency text and hex labels. check_frequency_entry and
 * enter_frequency test typed text against the range limits and the channel grid before encoding,
 * and the two spacing lists re-encode when an entry is picked. Worked examples pin exact bytes,
 * and every refusal must leave startup_image() unchanged.
 */
#include "codecs/synthesizer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "image/messages.h"
#include "image/startup_tables.h"

namespace pagerprog {
namespace {

using Outcome = FrequencyEntryOutcome;

// Bytes 0x30 to 0x3D: digits, increment, N word, layout, R word.
using SynthBytes = std::array<std::uint8_t, 14>;

// Copies bytes 0x30-0x3D so that a whole synthesizer block can be compared in one step.
SynthBytes synth_bytes(const PagerImage& image) {
    SynthBytes b{};
    for (std::size_t i = 0; i < b.size(); ++i) {
        b[i] = image[0x30 + i];
    }
    return b;
}

// Every byte outside 0x30-0x3D, 0x03 and 0x20 is the same in both images.
void expect_rest_unchanged(const PagerImage& before, const PagerImage& after) {
    for (std::size_t i = 0; i < before.size(); ++i) {
        // 0x03 and 0x20 are skipped along with the block, because GP encodes write part of the R
        // word into 0x03 and the spacing lists change 0x20.
        if ((i >= 0x30 && i <= 0x3D) || i == 0x03 || i == 0x20) {
            continue;
        }
        EXPECT_EQ(before[i], after[i]) << "byte " << i;
    }
}

// The frequencies the range selections set, with the bytes they must give.
struct WorkedExample {
    const char* name;
    int range;
    std::optional<int> list_entry;  // cboChannel (range 3) or Combo1 (range 4)
    std::int32_t freq;
    // The multiplier put in the SynthesizerState: 1 for the GP range, and 5, 3 or 2 for the other
    // examples.
    std::uint8_t multiplier;
    // The channel step in kHz. The increment byte is 100 divided by it: 12.5 gives 8, 5 gives 20,
    // 6.25 gives 16 and 2.5 gives 40.
    float step;
    SynthBytes bytes;
    // The expected 0x03, which is zero outside the GP range; in the GP range it holds the top of
    // the R word.
    std::uint8_t byte03;
    // The lblCHANNEL text expected when the step is read back; for the GP "5KHz" entry it is
    // 2.5KHz.
    const char* channel_label;
};

// The frequencies follow F = step × N × 100 + 2140000 in 10 Hz units. For range 3 at 5 kHz, N =
// 0x0066D0 = 26320, and 5 × 26320 × 100 + 2140000 = 15300000. The seven digit bytes are F's first
// seven digits. The GP range stores N shifted left six bits: 0x336800 = 52640 × 64.
constexpr WorkedExample kExamples[] = {
    {"range 0",
     0,
     std::nullopt,
     93101250,
     5,
     12.5f,
     {9, 3, 1, 0, 1, 2, 5, 0x08, 0x01, 0x1C, 0x41, 0x00, 0x14, 0x00},
     0x00,
     "12.5KHz"},
    {"range 1",
     1,
     std::nullopt,
     45400000,
     3,
     12.5f,
     {4, 5, 4, 0, 0, 0, 0, 0x08, 0x00, 0x87, 0x30, 0x00, 0x0C, 0x00},
     0x00,
     "12.5KHz"},
    {"range 2",
     2,
     std::nullopt,
     28501250,
     3,
     12.5f,
     {2, 8, 5, 0, 1, 2, 5, 0x08, 0x00, 0x52, 0x61, 0x00, 0x0C, 0x00},
     0x00,
     "12.5KHz"},
    {"range 3 5KHz",
     3,
     0,
     15300000,
     2,
     5.0f,
     {1, 5, 3, 0, 0, 0, 0, 0x14, 0x00, 0x66, 0xD0, 0x00, 0x14, 0x00},
     0x00,
     "5KHz"},
    {"range 3 6.25KHz",
     3,
     1,
     15301250,
     2,
     6.25f,
     {1, 5, 3, 0, 1, 2, 5, 0x10, 0x00, 0x52, 0x42, 0x00, 0x10, 0x00},
     0x00,
     "6.25KHz"},
    {"range 4 5KHz",
     4,
     0,
     15300000,
     1,
     2.5f,
     {1, 5, 3, 0, 0, 0, 0, 0x28, 0x33, 0x68, 0x00, 0x17, 0x17, 0x88},
     0x04,
     "2.5KHz"},
    {"range 4 6.25KHz",
     4,
     1,
     15300000,
     1,
     6.25f,
     {1, 5, 3, 0, 0, 0, 0, 0x10, 0x14, 0x90, 0x00, 0x17, 0xA3, 0x08},
     0x01,
     "6.25KHz"},
    {"range 4 Auto",
     4,
     2,
     15300000,
     1,
     12.5f,
     {1, 5, 3, 0, 0, 0, 0, 0x08, 0x0A, 0x48, 0x00, 0x17, 0xD1, 0x88},
     0x00,
     "12.5KHz"},
};

TEST(SetFreqPLL, WorkedExamplesGiveTheirBytes) {
    for (const auto& ex : kExamples) {
        SCOPED_TRACE(ex.name);
        PagerImage image = startup_image();
        // Step and multiplier come straight from the example, bypassing the range table and the
        // entry checks.
        const SynthesizerState state{ex.range, ex.step, ex.multiplier};
        ASSERT_TRUE(SetFreqPLL(image, ex.freq, state, std::to_string(ex.freq)));
        EXPECT_EQ(synth_bytes(image), ex.bytes);
        EXPECT_EQ(image[0x03], ex.byte03);
        // SetFreqPLL leaves the option byte 0x20 alone; only the spacing-list paths change it.
        EXPECT_EQ(image[0x20], startup_image()[0x20]);
        expect_rest_unchanged(startup_image(), image);
    }
}

// The same bytes reached the way the window reaches them: a range's own frequency
// through the lost-focus entry, or a pick in the range's spacing list.
TEST(SetFreqPLL, WorkedExamplesThroughTheWindowsRoads) {
    for (const auto& ex : kExamples) {
        SCOPED_TRACE(ex.name);
        PagerImage image = startup_image();
        const auto& range = kFrequencyRanges[static_cast<std::size_t>(ex.range)];
        SynthesizerState state{ex.range, range.channel_step, range.pll_multiplier};
        // Ranges 3 and 4 are reached through their spacing lists, and the others through
        // enter_frequency with the range table's own frequency text.
        if (ex.range == kRange137) {
            // With empty box text, the frequency encoded is the one choose_cboChannel_entry falls
            // back to for that entry, and the bytes below pin it.
            const auto pick = choose_cboChannel_entry(image, *ex.list_entry, state, "");
            ASSERT_TRUE(pick.has_value());
            EXPECT_TRUE(pick->encoded);
            EXPECT_EQ(pick->SpacingChoice, *ex.list_entry);
            EXPECT_EQ(pick->state.ChannelStep, ex.step);
            EXPECT_EQ(image[0x20], 0xF1);  // "Frequency Modification Enable" set
        } else if (ex.range == kRangeGp) {
            state.PllMultiplier = 2;  // whatever came before; the list sets 1
            const auto pick = choose_Combo1_entry(image, ex.list_entry, state, 0);
            EXPECT_EQ(pick.entry.outcome, Outcome::Accepted);
            EXPECT_EQ(pick.state.ChannelStep, ex.step);
            EXPECT_EQ(pick.state.PllMultiplier, 1);
            // Auto leaves bit 0x40 of 0x20 clear (0xB1), while a fixed spacing sets it (0xF1).
            EXPECT_EQ(image[0x20], *ex.list_entry == kSpacingAuto ? 0xB1 : 0xF1);
        } else {
            // No Combo1 entry and spacing choice 0. Ranges 0 to 2 pick their step themselves, as
            // kEntryCases shows.
            const auto r = enter_frequency(image, range.frequency, entry_context(state, {}, 0));
            EXPECT_EQ(r.outcome, Outcome::Accepted);
            EXPECT_EQ(r.frequency, ex.freq);
            EXPECT_EQ(r.ChannelStep, ex.step);
        }
        EXPECT_EQ(synth_bytes(image), ex.bytes);
        EXPECT_EQ(image[0x03], ex.byte03);
        expect_rest_unchanged(startup_image(), image);
    }
}

TEST(ReadPll, WorkedExamplesDecodeBack) {
    for (const auto& ex : kExamples) {
        SCOPED_TRACE(ex.name);
        PagerImage image = startup_image();
        ASSERT_TRUE(SetFreqPLL(image, ex.freq, {ex.range, ex.step, ex.multiplier},
                               std::to_string(ex.freq)));
        // Decoding must restore the step, the whole frequency text, the channel label and, for
        // ranges 3 and 4, which list entry is shown.
        const PllDisplay d = read_freq(image, ex.range, ex.multiplier);
        ASSERT_TRUE(d.ChannelStep.has_value());
        EXPECT_EQ(*d.ChannelStep, ex.step);
        EXPECT_EQ(d.frequency_text, std::to_string(ex.freq));
        EXPECT_EQ(d.lblCHANNEL, ex.channel_label);
        EXPECT_EQ(d.spacing_lists_visible, ex.range >= kRange137);
        EXPECT_EQ(d.spacing_list_entry, ex.list_entry);
    }
}

TEST(ReadPll, LabelsOfTheStartupFrequencies) {
    struct LabelCase {
        std::size_t example;
        const char* mutl;
        const char* incd;
        const char* plln;
        const char* pllr;
        const char* channel;
    };
    // Labels are hex without leading zeros. The GP R label joins 0x03 to 0x3C-0x3D, so 0x04, 0x17,
    // 0x88 shows as "41788", while lblMUTL is the multiplier in decimal.
    const LabelCase cases[] = {
        {3, "2", "14", "66D0", "1400", "5KHz"},
        {5, "1", "28", "336800", "41788", "2.5KHz"},
        {7, "1", "8", "A4800", "D188", "12.5KHz"},
    };
    for (const auto& c : cases) {
        const auto& ex = kExamples[c.example];
        SCOPED_TRACE(ex.name);
        PagerImage image = startup_image();
        ASSERT_TRUE(SetFreqPLL(image, ex.freq, {ex.range, ex.step, ex.multiplier},
                               std::to_string(ex.freq)));
        const PllDisplay d = read_pll(image, ex.range, ex.multiplier);
        EXPECT_EQ(d.lblMUTL, c.mutl);
        EXPECT_EQ(d.lblINCD, c.incd);
        EXPECT_EQ(d.lblPLLN, c.plln);
        EXPECT_EQ(d.lblPLLR, c.pllr);
        EXPECT_EQ(d.lblCHANNEL, c.channel);
    }
}

TEST(ReadPll, IncrementShownInHexWithoutLeadingZeros) {
    const std::pair<std::uint8_t, const char*> cases[] = {{20, "14"}, {8, "8"}, {10, "A"},
                                                          {40, "28"}, {0, "0"}, {255, "FF"}};
    for (const auto& [byte, text] : cases) {
        PagerImage image = startup_image();
        // 0x37 is the increment byte, and its label is plain uppercase hex, with 0 shown as "0".
        image[0x37] = byte;
        EXPECT_EQ(read_pll(image, kRange137, 2).lblINCD, text);
    }
}

// An image with no usable reference word decodes to "no step"; the words are still shown.
TEST(ReadPll, NoStepWithoutAReferenceWord) {
    struct NoStepCase {
        const char* name;
        int range;
        std::uint8_t multiplier;
        std::uint8_t b03, b3c, b3d;
        const char* pllr;
        std::optional<float> step;
    };
    // Standard ranges give no step with an R word of 0 or a multiplier of 0. In the GP range, with
    // 0x03 included, R words of 0 and 0x1F give no step while 0x20 and 0x105E0 give one. PLLN is
    // read from the untouched startup bytes (0x66D0) in every case.
    const NoStepCase cases[] = {
        {"standard R 0", kRange137, 2, 0x00, 0x00, 0x00, "0", std::nullopt},
        {"standard multiplier 0", 0, 0, 0x00, 0x14, 0x00, "1400", std::nullopt},
        {"GP R word 31", kRangeGp, 1, 0x00, 0x00, 0x1F, "1F", std::nullopt},
        {"GP R word 0", kRangeGp, 1, 0x00, 0x00, 0x00, "0", std::nullopt},
        {"GP R word 32", kRangeGp, 1, 0x00, 0x00, 0x20, "20", 20950.0f},
        {"GP R word with byte 3", kRangeGp, 1, 0x01, 0x05, 0xE0, "105E0", 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PagerImage image = startup_image();
        image[0x03] = c.b03;
        image[0x3C] = c.b3c;
        image[0x3D] = c.b3d;
        const PllDisplay d = read_pll(image, c.range, c.multiplier);
        EXPECT_EQ(d.lblPLLR, c.pllr);
        EXPECT_EQ(d.lblPLLN, "66D0");
        EXPECT_EQ(d.ChannelStep, c.step);
        // Without a step, the channel label, frequency text and list entry are all absent, while
        // the R and N labels remain.
        EXPECT_EQ(d.lblCHANNEL.has_value(), c.step.has_value());
        EXPECT_EQ(d.frequency_text.has_value(), c.step.has_value());
        EXPECT_EQ(d.spacing_list_entry.has_value(), c.step.has_value() && c.range >= kRange137);
    }
}

// R 3000 with multiplier 2: a step of 8533.33 Hz, which no list entry offers.
TEST(ReadPll, OddStepShowsShortestStepAndWholeFrequency) {
    PagerImage image = startup_image();
    image[0x3C] = 0x0B;  // 3000
    image[0x3D] = 0xB8;
    image[0x38] = 0x00;  // N 15000
    image[0x39] = 0x3A;
    image[0x3A] = 0x98;
    // No list offers 8.533 kHz, so the label carries the float's digits and the list shows Auto.
    const PllDisplay d = read_pll(image, kRange137, 2);
    EXPECT_EQ(d.lblCHANNEL, "8.533334KHz");
    // 8.53333377... * 15000 * 100 + 2140000 = 14940000.67: whole 10 Hz units.
    EXPECT_EQ(d.frequency_text, "14940001");
    EXPECT_EQ(d.spacing_list_entry, kSpacingAuto);
}

TEST(ReadPll, SpacingListEntryForTheDecodedStep) {
    struct ListCase {
        int range;
        float step;
        int entry;
    };
    // Range 3 offers 5 kHz and 6.25 kHz as entries 0 and 1 and shows every other step (2.5, 10 and
    // 12.5) under Auto. The GP list has 2.5, 6.25 and 12.5 as entries 0, 1 and 2.
    const ListCase cases[] = {
        {kRange137, 5.0f, 0},  {kRange137, 6.25f, 1}, {kRange137, 2.5f, 2}, {kRange137, 10.0f, 2},
        {kRange137, 12.5f, 2}, {kRangeGp, 2.5f, 0},   {kRangeGp, 6.25f, 1}, {kRangeGp, 12.5f, 2},
    };
    for (const auto& c : cases) {
        PagerImage image = startup_image();
        // Multiplier 2 is used for every case, GP included, and each step still decodes back
        // unchanged.
        ASSERT_TRUE(SetFreqPLL(image, 15300000, {c.range, c.step, 2}, "15300000"));
        const PllDisplay d = read_pll(image, c.range, 2);
        EXPECT_EQ(d.ChannelStep, c.step) << c.range << " " << c.step;
        EXPECT_EQ(d.spacing_list_entry, c.entry) << c.range << " " << c.step;
    }
}

TEST(SetFreqPLL, StandardNRoundsHalvesToEven) {
    // 5 kHz: F = 131,602,500 gives 26320.5 and F = 131,607,500 gives 26321.5.
    const std::pair<std::int32_t, std::uint32_t> cases[] = {{15300250, 26320}, {15300750, 26322}};
    for (const auto& [freq, n] : cases) {
        PagerImage image = startup_image();
        ASSERT_TRUE(SetFreqPLL(image, freq, {kRange137, 5.0f, 2}, std::to_string(freq)));
        // The N word is big-endian across 0x38-0x3A.
        EXPECT_EQ((image[0x38] << 16) | (image[0x39] << 8) | image[0x3A], n) << freq;
    }
}

TEST(SetFreqPLL, GpNWordComesFromTheBoxTextTruncated) {
    struct GpCase {
        std::int32_t freq;
        const char* text;
        std::uint32_t n_word;
    };
    // GP N is the box text less 2140000, divided by step × 100 and then shifted six bits: 13160249
    // / 250 → 52640 → 52640 × 64. In the second case, 15301250 gives 52645, which shows that freq
    // is not used for N.
    const GpCase cases[] = {
        {15300000, "15300249", 52640u * 64},  // 52640.996 truncated
        {15300000, "15301250", 52645u * 64},  // the text, not freq, gives N
    };
    for (const auto& c : cases) {
        PagerImage image = startup_image();
        ASSERT_TRUE(SetFreqPLL(image, c.freq, {kRangeGp, 2.5f, 1}, c.text));
        EXPECT_EQ((image[0x38] << 16) | (image[0x39] << 8) | image[0x3A], c.n_word) << c.text;
        EXPECT_EQ(image[0x30 + 4], 0) << "digits come from freq";
    }
}

TEST(SetFreqPLL, RefusesWhatDoesNotFitAndChangesNothing) {
    struct BadCase {
        const char* name;
        std::int32_t freq;
        SynthesizerState state;
        const char* text;
    };
    // Each case breaks one limit. The step must be positive, and F must fit in eight digits and
    // not fall below the offset. The multiplier must be nonzero, and the increment 100 / step must
    // fit in a byte, which 0.1 breaks with 1000. The R word must fit in 16 bits, and the GP N word
    // in 24 bits, which step 0.5 breaks: 13160000 / 50 × 64 = 16844800 > 16777215.
    const BadCase cases[] = {
        {"no step yet", 15300000, {kRange137, 0.0f, 2}, "15300000"},
        {"negative step", 15300000, {kRange137, -5.0f, 2}, "15300000"},
        {"negative frequency", -1, {kRange137, 5.0f, 2}, "-1"},
        {"nine digits", 100000000, {kRange137, 5.0f, 2}, "100000000"},
        {"below the offset", 2000000, {kRange137, 5.0f, 2}, "2000000"},
        {"multiplier 0", 15300000, {kRange137, 5.0f, 0}, "15300000"},
        {"R above 16 bits", 15300000, {kRange137, 0.5f, 5}, "15300000"},
        {"increment above a byte", 15300000, {kRange137, 0.1f, 2}, "15300000"},
        {"GP text not numeric", 15300000, {kRangeGp, 2.5f, 1}, "abc"},
        {"GP text below the offset", 15300000, {kRangeGp, 2.5f, 1}, "2000000"},
        {"GP N word above 24 bits", 15300000, {kRangeGp, 0.5f, 1}, "15300000"},
    };
    for (const auto& c : cases) {
        PagerImage image = startup_image();
        EXPECT_FALSE(SetFreqPLL(image, c.freq, c.state, c.text)) << c.name;
        EXPECT_EQ(image, startup_image()) << c.name;
    }
}

TEST(FrequencyEntry, RangeMessagesAreBuiltFromTheEntryText) {
    // frequency_range_message builds the text from the range's list entry. 1000000 lies below
    // every range, so check_frequency_entry gives exactly this message for each range.
    const char* expected[] = {
        "Frequency setting error(92900000 < = Frequency < =93200000 )",
        "Frequency setting error(40000000 < = Frequency < =49900000 )",
        "Frequency setting error(27800000 < = Frequency < =28600000 )",
        "Frequency setting error(13700000 < = Frequency < =17500000 )",
        "Frequency setting error(13000000 < = Frequency < =18000000 )",
    };
    for (std::size_t i = 0; i < kFrequencyRanges.size(); ++i) {
        EXPECT_EQ(frequency_range_message(kFrequencyRanges[i].entry), expected[i]);
        const SynthesizerState state{static_cast<int>(i), 12.5f, 1};
        const auto r = check_frequency_entry("1000000", entry_context(state, 2, 0));
        EXPECT_EQ(r.outcome, Outcome::OutOfRange);
        EXPECT_EQ(r.warning, expected[i]);
    }
    // No range selected: no limits, so nothing passes, not even 0.
    const auto none = check_frequency_entry("0", entry_context({-1, 5.0f, 2}, std::nullopt, 0));
    EXPECT_EQ(none.outcome, Outcome::OutOfRange);
    EXPECT_EQ(none.warning, "Frequency setting error(00000 < = Frequency < =00000 )");
}

// One typed text, with the range, Combo1 pick, cboChannel choice and step before the check, plus
// the outcome and step the check must leave.
struct EntryCase {
    const char* text;
    int range;
    std::optional<int> combo1;
    int spacing_choice;
    float step_before;
    Outcome outcome;
    // The step after the check. On refusal it is step_before, except that a fixed GP Combo1 entry
    // sets its own step even when the grid test then fails.
    float step_after;
    std::int32_t frequency;  // Accepted only
};

constexpr auto kNone = std::nullopt;

// F is on a grid when F − 2140000 divides by step × 100. 15301250 gives 13161250 / 625 = 21058 for
// 6.25 kHz, while 15300250 gives 26320.5 on the 5 kHz grid and is refused. Auto takes the widest
// step that fits, so 15301000 lands on 10 kHz. Range 1 and GP Auto never take 5 kHz: 45400500
// would fit it but is refused, and 15301000 goes to 2.5 kHz.
const EntryCase kEntryCases[] = {
    // Range 3 with "5KHz": limits inclusive, then the 5 kHz grid.
    {"13700000", 3, kNone, 0, 5.0f, Outcome::Accepted, 5.0f, 13700000},
    {"17500000", 3, kNone, 0, 5.0f, Outcome::Accepted, 5.0f, 17500000},
    {"13699999", 3, kNone, 0, 5.0f, Outcome::OutOfRange, 5.0f, 0},
    {"17500001", 3, kNone, 0, 5.0f, Outcome::OutOfRange, 5.0f, 0},
    {"15300250", 3, kNone, 0, 5.0f, Outcome::BadSpacing, 5.0f, 0},
    {"15301250", 3, kNone, 1, 6.25f, Outcome::Accepted, 6.25f, 15301250},
    {"15300000", 3, kNone, 1, 6.25f, Outcome::Accepted, 6.25f, 15300000},
    {"15300500", 3, kNone, 1, 6.25f, Outcome::BadSpacing, 6.25f, 0},
    // Range 3 with "Auto": the widest grid that holds F.
    {"15300250", 3, kNone, 2, 5.0f, Outcome::Accepted, 2.5f, 15300250},
    {"15301000", 3, kNone, 2, 5.0f, Outcome::Accepted, 10.0f, 15301000},
    {"15300500", 3, kNone, 2, 5.0f, Outcome::Accepted, 5.0f, 15300500},
    {"15301250", 3, kNone, 2, 5.0f, Outcome::Accepted, 12.5f, 15301250},
    {"15300625", 3, kNone, 2, 5.0f, Outcome::Accepted, 6.25f, 15300625},
    {"15300100", 3, kNone, 2, 5.0f, Outcome::BadSpacing, 5.0f, 0},
    // Range 1 always chooses.
    {"45400000", 1, kNone, 0, 12.5f, Outcome::Accepted, 12.5f, 45400000},
    {"45401000", 1, kNone, 0, 12.5f, Outcome::Accepted, 10.0f, 45401000},
    {"45400625", 1, kNone, 0, 12.5f, Outcome::Accepted, 6.25f, 45400625},
    {"45400100", 1, kNone, 0, 12.5f, Outcome::BadSpacing, 12.5f, 0},
    {"45400500", 1, kNone, 0, 12.5f, Outcome::BadSpacing, 12.5f, 0},
    // Ranges 0 and 2 keep their 12.5 kHz grid.
    {"93101250", 0, kNone, 0, 12.5f, Outcome::Accepted, 12.5f, 93101250},
    {"93101000", 0, kNone, 0, 12.5f, Outcome::BadSpacing, 12.5f, 0},
    {"28599000", 2, kNone, 0, 12.5f, Outcome::BadSpacing, 12.5f, 0},
    {"28598750", 2, kNone, 2, 12.5f, Outcome::Accepted, 12.5f, 28598750},
    // GP range: the Combo1 entry decides; a fixed entry's step stays set on failure.
    {"15300250", 4, 0, 0, 12.5f, Outcome::BadSpacing, 2.5f, 0},
    {"15300500", 4, 0, 0, 12.5f, Outcome::Accepted, 2.5f, 15300500},
    {"15300250", 4, 1, 0, 12.5f, Outcome::BadSpacing, 6.25f, 0},
    {"15300625", 4, 1, 0, 12.5f, Outcome::Accepted, 6.25f, 15300625},
    {"15300250", 4, 2, 0, 5.0f, Outcome::Accepted, 2.5f, 15300250},
    {"15301000", 4, 2, 0, 5.0f, Outcome::Accepted, 2.5f, 15301000},  // no 10 kHz in GP
    {"15300100", 4, 2, 0, 5.0f, Outcome::BadSpacing, 5.0f, 0},
    {"15300100", 4, kNone, 0, 12.5f, Outcome::Accepted, 12.5f, 15300100},  // no test
    {"15300000", 4, kNone, 0, 0.0f, Outcome::BadSpacing, 0.0f, 0},         // no step yet
    {"12999999", 4, 2, 0, 12.5f, Outcome::OutOfRange, 12.5f, 0},
    {"18000000", 4, 2, 0, 12.5f, Outcome::Accepted, 12.5f, 18000000},
    // Text outside the plain-integer design, taken literally.
    {"15300000.04", 3, kNone, 0, 5.0f, Outcome::Accepted, 5.0f, 15300000},
    {"15300000.5", 3, kNone, 0, 5.0f, Outcome::BadSpacing, 5.0f, 0},
    {"13699999.96", 3, kNone, 0, 5.0f, Outcome::Accepted, 5.0f, 13700000},
    {"13699999.6", 3, kNone, 0, 5.0f, Outcome::BadSpacing, 5.0f, 0},
    {"1.53e7", 3, kNone, 0, 5.0f, Outcome::Accepted, 5.0f, 15300000},
    {"+15300000", 3, kNone, 0, 5.0f, Outcome::Accepted, 5.0f, 15300000},
    {" 15300000 ", 3, kNone, 0, 5.0f, Outcome::Accepted, 5.0f, 15300000},
    {"&HE975A0", 3, kNone, 0, 5.0f, Outcome::Accepted, 5.0f, 15300000},
    {"-15300000", 3, kNone, 0, 5.0f, Outcome::OutOfRange, 5.0f, 0},
    {"1e300", 3, kNone, 0, 5.0f, Outcome::OutOfRange, 5.0f, 0},
    // Not numeric, or nothing at all.
    {"abc", 3, kNone, 0, 5.0f, Outcome::NotNumeric, 5.0f, 0},
    {"1530000O", 3, kNone, 0, 5.0f, Outcome::NotNumeric, 5.0f, 0},
    {"   ", 3, kNone, 0, 5.0f, Outcome::NotNumeric, 5.0f, 0},
    {"", 3, kNone, 0, 5.0f, Outcome::Empty, 5.0f, 0},
};

// Every case checked alone, then through enter_frequency: a refusal leaves the image as it
// was; an acceptance writes what SetFreqPLL writes and decodes back to the same frequency.
TEST(FrequencyEntry, CasesCheckedAndEntered) {
    for (const auto& c : kEntryCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" range " + std::to_string(c.range));
        // GP checks use multiplier 1 and the others 2, matching the worked examples.
        const std::uint8_t multiplier = c.range == kRangeGp ? 1 : 2;
        const SynthesizerState state{c.range, c.step_before, multiplier};
        const auto context = entry_context(state, c.combo1, c.spacing_choice);

        // In the literal texts, .04 and .96 fractions are accepted as the nearest whole F, while
        // .5 and .6 fail the grid test. 13699999.6 passes the lower limit yet fails spacing, and
        // &HE975A0 is 15300000 in hex.
        const auto checked = check_frequency_entry(c.text, context);
        EXPECT_EQ(checked.outcome, c.outcome);
        EXPECT_EQ(checked.ChannelStep, c.step_after);
        if (c.outcome == Outcome::Accepted) {
            EXPECT_EQ(checked.frequency, c.frequency);
        }

        PagerImage image = startup_image();
        // enter_frequency must agree with check_frequency_entry on outcome and step. It must then
        // either write nothing or write exactly what SetFreqPLL writes for the accepted frequency.
        const auto entered = enter_frequency(image, c.text, context);
        EXPECT_EQ(entered.outcome, c.outcome);
        EXPECT_EQ(entered.ChannelStep, c.step_after);
        if (c.outcome != Outcome::Accepted) {
            EXPECT_EQ(image, startup_image());
            continue;
        }
        PagerImage expected = startup_image();
        // The expected image uses the step the check left and the accepted frequency's own digits
        // as the box text.
        ASSERT_TRUE(SetFreqPLL(expected, c.frequency, {c.range, c.step_after, state.PllMultiplier},
                               std::to_string(c.frequency)));
        EXPECT_EQ(image, expected);
        if (c.range == kRangeGp && !c.combo1) {
            continue;  // no step test: an off-grid value decodes to the grid point below
        }
        const PllDisplay d = read_freq(image, c.range, state.PllMultiplier);
        EXPECT_EQ(d.ChannelStep, c.step_after);
        EXPECT_EQ(d.frequency_text, std::to_string(c.frequency));
    }
}

// What the window does after each outcome.
TEST(FrequencyEntry, OutcomesCarryTheirWarningAndFlags) {
    struct FlagCase {
        const char* text;
        Outcome outcome;
        const char* warning;
        bool pending;
        bool refocus;
        bool show_image_frequency;
    };
    // Empty text ends quietly and shows the stored frequency again. Text that is not numeric marks
    // an input error without taking the focus back. Range and spacing errors mark the error, take
    // the focus back and do not ask for the image frequency to be shown. Acceptance leaves nothing
    // pending.
    const FlagCase cases[] = {
        {"", Outcome::Empty, "", false, false, true},
        {"12a", Outcome::NotNumeric, "Please insert a decimal numeric!", true, false, true},
        {"13699999", Outcome::OutOfRange,
         "Frequency setting error(13700000 < = Frequency < =17500000 )", true, true, false},
        {"15300250", Outcome::BadSpacing, "Channel Spacing Error!", true, true, false},
        {"15300000", Outcome::Accepted, "", false, false, true},
    };
    const auto context = entry_context({kRange137, 5.0f, 2}, std::nullopt, 0);
    for (const auto& c : cases) {
        const auto r = check_frequency_entry(c.text, context);
        EXPECT_EQ(r.outcome, c.outcome) << c.text;
        EXPECT_EQ(r.warning, c.warning) << c.text;
        EXPECT_EQ(r.InputErrorPending, c.pending) << c.text;
        EXPECT_EQ(r.refocus, c.refocus) << c.text;
        EXPECT_EQ(r.show_image_frequency, c.show_image_frequency) << c.text;
    }
    // The same warnings must equal the shared constants in messages.h.
    EXPECT_EQ(check_frequency_entry("12a", context).warning, msg::kDecimalNumeric);
    EXPECT_EQ(check_frequency_entry("15300250", context).warning, msg::kChannelSpacingError);
}

TEST(CboChannel, AutoReencodesTheBoxWithoutAStepTestAndClearsTheOption) {
    PagerImage image = startup_image();
    SynthesizerState state{kRange137, 0.0f, 2};
    // Picking 5 kHz with no step yet sets the step and makes the Frequency Modification option
    // visible.
    const auto five = choose_cboChannel_entry(image, kSpacing5, state, "");
    ASSERT_TRUE(five.has_value());
    EXPECT_TRUE(five->frequency_modification_visible);

    // 15300250 is off the 5 kHz grid: N = 26320.5 rounds to 26320.
    const auto pick = choose_cboChannel_entry(image, kSpacingAuto, five->state, "15300250");
    ASSERT_TRUE(pick.has_value());
    EXPECT_TRUE(pick->encoded);
    EXPECT_EQ(pick->SpacingChoice, kSpacingAuto);
    // Auto keeps the earlier 5 kHz step because the text is encoded without a grid test, and the
    // digit bytes 1,5,3,0,0,2,5 come from that text.
    EXPECT_EQ(pick->state.ChannelStep, 5.0f);
    EXPECT_FALSE(pick->frequency_modification_visible);
    // 0xB1 means Auto has cleared bit 0x40 of 0x20.
    EXPECT_EQ(image[0x20], 0xB1);
    const SynthBytes expected{1, 5, 3, 0, 0, 2, 5, 0x14, 0x00, 0x66, 0xD0, 0x00, 0x14, 0x00};
    EXPECT_EQ(synth_bytes(image), expected);
}

// A box that holds no frequency of range 3 (empty, not numeric, or the frequency of the
// range selected before) must not be encoded into range 3: 15300000 is used instead.
TEST(CboChannel, AutoFallsBackWhenTheBoxHoldsNoFrequencyOfTheRange) {
    // "93101250" is a range 0 frequency and "13699999" lies just below range 3, so neither counts
    // as a range 3 frequency.
    for (const char* text : {"", "abc", "93101250", "13699999"}) {
        PagerImage image = startup_image();
        const auto pick = choose_cboChannel_entry(image, kSpacingAuto, {kRange137, 12.5f, 2}, text);
        ASSERT_TRUE(pick.has_value()) << text;
        EXPECT_TRUE(pick->encoded) << text;
        const auto d = read_pll(image, kRange137, 2);
        EXPECT_EQ(d.frequency_text, "15300000") << text;
        // 0x30 is the first digit byte, which is 1 for 15300000.
        EXPECT_EQ(image[0x30], 1) << text;
    }
}

TEST(CboChannel, NoEntryDoesNothing) {
    // -1 and 3 are both treated as no pick: there is no result and no write.
    for (int entry : {-1, 3}) {
        PagerImage image = startup_image();
        EXPECT_FALSE(choose_cboChannel_entry(image, entry, {kRange137, 5.0f, 2}, "15300000"));
        EXPECT_EQ(image, startup_image());
    }
}

TEST(CboChannel, AutoWithoutAStepKeepsTheFrequencyButClearsTheOption) {
    PagerImage image = startup_image();
    image[0x20] = 0xF1;
    const auto pick =
        choose_cboChannel_entry(image, kSpacingAuto, {kRange137, 0.0f, 2}, "15300000");
    ASSERT_TRUE(pick.has_value());
    // Without a step there is nothing to encode, so the synthesizer bytes stay as they are while
    // the option bit is still cleared.
    EXPECT_FALSE(pick->encoded);
    EXPECT_EQ(synth_bytes(image), synth_bytes(startup_image()));
    EXPECT_EQ(image[0x20], 0xB1);
}

TEST(Combo1, NoEntrySetsTheOptionAndKeepsTheStep) {
    PagerImage image = startup_image();
    // With no Combo1 entry, the current 12.5 kHz step is kept and the multiplier is forced to 1,
    // which reproduces the GP Auto worked example byte for byte.
    const auto pick = choose_Combo1_entry(image, std::nullopt, {kRangeGp, 12.5f, 3}, 0);
    EXPECT_EQ(pick.entry.outcome, Outcome::Accepted);
    EXPECT_TRUE(pick.frequency_modification_visible);
    EXPECT_EQ(pick.state.ChannelStep, 12.5f);
    EXPECT_EQ(pick.state.PllMultiplier, 1);
    EXPECT_EQ(image[0x20], 0xF1);
    EXPECT_EQ(synth_bytes(image), kExamples[7].bytes);

    // Without a step the entry is refused; only the option bit changes.
    PagerImage untouched = startup_image();
    // Step 0 gives a spacing refusal, yet the option bit still ends up set to 0xF1.
    const auto refused = choose_Combo1_entry(untouched, std::nullopt, {kRangeGp, 0.0f, 2}, 0);
    EXPECT_EQ(refused.entry.outcome, Outcome::BadSpacing);
    EXPECT_EQ(refused.entry.warning, msg::kChannelSpacingError);
    EXPECT_EQ(synth_bytes(untouched), synth_bytes(startup_image()));
    EXPECT_EQ(untouched[0x20], 0xF1);
}

}  // namespace
}  // namespace pagerprog
