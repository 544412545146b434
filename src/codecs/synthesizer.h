// The receive frequency and the words of the pager's frequency synthesizer.
//
// The frequency box `txtFreq` holds a decimal integer in units of 10 Hz ("15300000" is
// 153.000 00 MHz). The image keeps it twice: as seven decimal digits (0x30-0x36, the 10 Hz
// digit is not stored) and as synthesizer words. With F = 10 * f - 21,400,000 Hz:
//
//   byte   standard layout (ranges 0-3)        GP layout (range 4, "130-180MHz-GP(RoHS)")
//   0x03   -                                   bits 23-16 of the R word
//   0x37   100 / ChannelStep                   same
//   0x38-3A N = F / step, 24 bits              N word = (F div step) * 64
//   0x3B   0                                   23, the GP marker
//   0x3C-3D R = PllMultiplier*12.8 MHz / step  bits 15-0 of the R word = R*128 + 8,
//                                              R = 5,237,500 div step
//
// Everything here is a pure function: the window state the codec reads (selected range,
// `ChannelStep`, `PllMultiplier`, `SpacingChoice`, the `Combo1` selection, the text of the
// frequency box) comes in as arguments, and what the window should show comes out. The
// image is the only thing changed in place, and only as a whole: a call that cannot encode
// leaves every byte as it was.
//
// How the editor uses it:
//   txtFreq lost focus     enter_frequency(image, text, context), then act on the result
//                          (warning box, InputErrorPending, focus) and, when it says so,
//                          read_freq to show the image's frequency again.
//   cboChannel click       choose_cboChannel_entry(...), then init_ctl.
//   Combo1 click           choose_Combo1_entry(...), put kGpStartFrequency into the box,
//                          then act on `entry` as after a lost focus.
//   init_ctl / refresh     read_freq(image, range, PllMultiplier), apply the display; while
//                          LoadingTable is true also select `spacing_list_entry` in the
//                          list of the range (with SuppressClick set).
//
// Choices made where the design leaves room:
//   * An image without a usable step (R word 0 in the standard layout, R word below 32 in
//     the GP layout, or a step of 0) decodes to "no step": the step, the step label, the
//     frequency text and the spacing-list entry come back empty, and the caller keeps
//     `ChannelStep` and what it shows. The synthesizer labels are still filled in.
//   * The decoded frequency is ChannelStep * N * 100 + 2,140,000 in double precision. An
//     integral value is shown as a plain integer. A value with a fraction (only an odd
//     synthesizer word gives one) is shown rounded to the nearest 10 Hz unit, halves to
//     even: the box holds whole 10 Hz units and its text is read back as a frequency.
//   * Numeric text with a fraction, sign or exponent ("1.53e7", "+15300000") is taken
//     literally: the range test uses the value rounded to an integer (halves to even) and
//     the step test uses F from the exact value. A fraction that survives the step test is
//     within 0.05 of an integer, so the stored frequency is always that integer; anything
//     further off fails with "Channel Spacing Error!". A negative value or one beyond 32
//     bits fails the range test.
//   * Text that is not numeric at all (pasted) is refused with "Please insert a decimal
//     numeric!", the image's frequency is shown again and InputErrorPending becomes true, so
//     the Save/Write/... that moved the focus does not go ahead on a refused entry. An
//     accepted entry leaves InputErrorPending false.
//   * "Auto" in `cboChannel` re-encodes the box's frequency without a step test, but only
//     when the box holds a number inside the selected range; otherwise (empty box, or the
//     frequency of the range selected before, such as "93101250") it encodes 15300000, so
//     the image never carries a frequency of another range.
//   * SetFreqPLL refuses (returns false, image unchanged) what would not fit its bytes:
//     a step below 1 Hz, freq outside 0..99,999,999, a negative or over-wide N, an R
//     word wider than its bytes, or a byte 0x37 above 255.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "image/pager_image.h"
#include "image/startup_tables.h"

namespace pagerprog {

// Image addresses of the frequency fields.
inline constexpr std::int16_t kGpRHighAddress = 0x03;
inline constexpr std::int16_t kFreqDigitsAddress = 0x30;  // seven digits, 0x30-0x36
inline constexpr int kFreqDigitCount = 7;
inline constexpr std::int16_t kIncrementAddress = 0x37;
inline constexpr std::int16_t kNWordAddress = 0x38;  // three bytes, high first
inline constexpr std::int16_t kLayoutAddress = 0x3B;
inline constexpr std::int16_t kRWordAddress = 0x3C;  // two bytes, high first

// "Frequency Modification Enable": bit 6 of byte 0x20, check box chkCtl(1).
inline constexpr std::int16_t kFreqModifyAddress = 0x20;
inline constexpr std::uint8_t kFreqModifyBit = 6;

// Entries of both channel-spacing lists, cboChannel (range 3) and Combo1 (range 4).
inline constexpr std::array<std::string_view, 3> kSpacingEntries{"5KHz", "6.25KHz", "Auto"};
inline constexpr int kSpacing5 = 0;
inline constexpr int kSpacing625 = 1;
inline constexpr int kSpacingAuto = 2;

// Frequencies the spacing lists put in (10 Hz units).
inline constexpr std::int32_t kSpacing5Frequency = 15300000;       // cboChannel "5KHz"
inline constexpr std::int32_t kSpacing625Frequency = 15301250;     // cboChannel "6.25KHz"
inline constexpr std::string_view kGpStartFrequency = "15300000";  // Combo1, any entry

// The window state the codec reads.
struct SynthesizerState {
    int range = kRange137;           // position selected in cboDefault; 4 is the GP layout
    float ChannelStep = 0.0f;        // channel step in kHz
    std::uint8_t PllMultiplier = 2;  // reference multiplier, "MUTL:"
};

// Writes f (10 Hz units) into the digits and the synthesizer words of the selected
// layout. In the GP layout the N word is computed from `freq_text`, the text of the
// frequency box, not from `freq` (the two agree for every validated entry). Checks no
// range or step rule: callers validate first. Returns false and leaves the image
// unchanged when the values do not fit the image (see the header comment).
bool SetFreqPLL(PagerImage& image, std::int32_t freq, const SynthesizerState& state,
                std::string_view freq_text);

// What the window shows for the synthesizer fields of an image.
struct PllDisplay {
    // The decoded step in kHz; none when the image has no usable step (keep ChannelStep,
    // lblCHANNEL and the frequency box as they are).
    std::optional<float> ChannelStep;
    std::optional<std::string> lblCHANNEL;      // "5KHz", "6.25KHz", "12.5KHz", "2.5KHz", ...
    std::optional<std::string> frequency_text;  // text for txtFreq, "15300000"
    std::string lblMUTL;                        // PllMultiplier in decimal
    std::string lblINCD;                        // byte 0x37, upper-case hex, no leading zeros
    std::string lblPLLN;                        // the N word in hex
    std::string lblPLLR;                        // the R word in hex
    bool spacing_lists_visible = false;         // ranges 3 and 4
    // Entry the range's spacing list (cboChannel in range 3, Combo1 in range 4) shows for
    // the decoded step. The caller selects it only while LoadingTable is true; it never
    // changes SpacingChoice.
    std::optional<int> spacing_list_entry;
};

// Decodes the synthesizer words of the image for the selected range.
PllDisplay read_pll(const PagerImage& image, int range, std::uint8_t PllMultiplier);

// The refresh of the frequency display; the same as read_pll.
inline PllDisplay read_freq(const PagerImage& image, int range, std::uint8_t PllMultiplier) {
    return read_pll(image, range, PllMultiplier);
}

// Everything the lost-focus validation of the frequency box looks at.
struct FrequencyEntryContext {
    SynthesizerState state;
    std::string_view range_entry;  // text of the selected cboDefault entry: the limits
    std::optional<int> Combo1;     // selected entry of Combo1; none when nothing is selected
    int SpacingChoice = 0;         // last entry picked in cboChannel
};

// The context of the window's range `range`, with the entry text of kFrequencyRanges
// (an unknown range gets an empty entry text, so every value fails its range test).
FrequencyEntryContext entry_context(const SynthesizerState& state, std::optional<int> Combo1,
                                    int SpacingChoice);

enum class FrequencyEntryOutcome {
    Empty,       // box left empty: show the image's frequency again
    NotNumeric,  // refused with msg::kDecimalNumeric; show the image's frequency again
    OutOfRange,  // refused with the range message; focus back to the box
    BadSpacing,  // refused with msg::kChannelSpacingError; focus back to the box
    Accepted,    // encoded (enter_frequency) or to be encoded (check_frequency_entry)
};

struct FrequencyEntryResult {
    FrequencyEntryOutcome outcome = FrequencyEntryOutcome::Empty;
    std::string warning;             // text of the warning box; empty when none is shown
    float ChannelStep = 0;           // ChannelStep from now on (in range 4 with Combo1 entry 0 or 1
                                     // the new step stays set even when the step test fails)
    std::int32_t frequency = 0;      // Accepted: the value for SetFreqPLL
    bool InputErrorPending = false;  // the flag's value from now on
    bool refocus = false;            // send the focus back to the frequency box
    bool show_image_frequency = false;  // run read_freq (Empty, NotNumeric, Accepted)
};

// The range message for a cboDefault entry text:
// "Frequency setting error(13700000 < = Frequency < =17500000 )".
std::string frequency_range_message(std::string_view range_entry);

// The lost-focus validation alone: empty, numeric, range and step tests, and the step
// they choose. Does not touch the image.
FrequencyEntryResult check_frequency_entry(std::string_view text,
                                           const FrequencyEntryContext& context);

// The lost-focus validation and, when it accepts, SetFreqPLL with the accepted value and
// the same text. On any refusal the image is unchanged.
FrequencyEntryResult enter_frequency(PagerImage& image, std::string_view text,
                                     const FrequencyEntryContext& context);

// What a click in cboChannel did.
struct ChannelPick {
    SynthesizerState state;  // ChannelStep after the click
    int SpacingChoice = 0;
    bool frequency_modification_visible = false;  // show chkCtl(1)
    bool encoded = false;                         // the frequency was written into the image
};

// A click on entry `entry` of cboChannel (the caller skips it while SuppressClick is
// true). "5KHz" and "6.25KHz" set the step and their frequency (15300000, 15301250);
// "Auto" re-encodes the box's frequency `freq_text` with the current step (or 15300000, see
// above). When the step cannot be encoded (none chosen yet) the frequency is left as it
// is and `encoded` is false. Sets or clears "Frequency Modification Enable".
// Returns nothing (and changes nothing) when `entry` is not 0, 1 or 2, i.e. no entry is
// selected. The caller runs init_ctl afterwards.
std::optional<ChannelPick> choose_cboChannel_entry(PagerImage& image, int entry,
                                                   const SynthesizerState& state,
                                                   std::string_view freq_text);

// What a click in Combo1 did.
struct Combo1Pick {
    SynthesizerState state;  // PllMultiplier 1 and the step the validation chose
    bool frequency_modification_visible = false;  // show chkCtl(1)
    FrequencyEntryResult entry;  // the validation of kGpStartFrequency, handled like a lost focus
};

// A click in Combo1 (the caller skips it while SuppressClick is true): "Auto" clears
// "Frequency Modification Enable", any other entry (or none) sets it; then PllMultiplier
// becomes 1 and kGpStartFrequency is validated and encoded for the selected entry. The
// caller puts kGpStartFrequency into the frequency box.
Combo1Pick choose_Combo1_entry(PagerImage& image, std::optional<int> entry,
                               const SynthesizerState& state, int SpacingChoice);

}  // namespace pagerprog
