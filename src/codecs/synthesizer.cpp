/*
 * Turns a typed carrier frequency into synthesizer words in the image and decodes those words back
 * for display. check_frequency_entry tests the text against the range limits and picks a channel
 * step whose grid holds the synthesizer frequency. enter_frequency then writes through SetFreqPLL,
 * which edits a copy and assigns it back only when every word fits. read_pll does the reverse
 * calculation for the labels, and the two choose functions drive the same encoding from the
 * spacing lists. Frequencies are in 10 Hz units: 15300000 is 153.000 00 MHz.
 */
#include "codecs/synthesizer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "codecs/numeric.h"
#include "image/messages.h"

namespace pagerprog {
namespace {

// The synthesizer runs 21.4 MHz below the carrier: F = 10 * f - kIntermediateHz.
constexpr std::int32_t kIntermediateHz = 21'400'000;
// In the standard ranges the R word is PllMultiplier * 12.8 MHz / step.
constexpr double kStandardReferenceHz = 12'800'000.0;  // times PllMultiplier
constexpr std::int32_t kGpReferenceHz = 5'237'500;     // GP encoder
constexpr double kGpDecodeReferenceHz = 20'950'000.0;  // GP decoder, over (R word div 32)
constexpr std::int32_t kGpNWordScale = 64;
constexpr std::int32_t kGpRWordScale = 128;
constexpr std::int32_t kGpRWordDivisor = 32;
constexpr std::uint8_t kGpRLowOdd = 0x88;
constexpr std::uint8_t kGpRLowEven = 0x08;
constexpr std::int32_t kLargestFrequency = 99'999'999;  // eight digits
constexpr std::uint32_t kWord24Max = 0xFFFFFF;
constexpr std::uint32_t kWord16Max = 0xFFFF;
// On reading back, f = step in kHz * N * 100 + 2,140,000, because one kHz is 100 units of 10 Hz.
constexpr std::int32_t kDecodedOffset = 2'140'000;  // 21.4 MHz in 10 Hz units

// Steps tried by the automatic choices, widest first (kHz).
constexpr std::array<float, 3> kGpAutoSteps{12.5f, 6.25f, 2.5f};
constexpr std::array<float, 3> kRange400AutoSteps{12.5f, 10.0f, 6.25f};
constexpr std::array<float, 5> kRange137AutoSteps{12.5f, 10.0f, 6.25f, 5.0f, 2.5f};
constexpr float kGpStep5 = 2.5f;  // "5KHz" in the GP range: a 2.5 kHz synthesizer step
constexpr float kStep625 = 6.25f;
constexpr float kStep5 = 5.0f;
constexpr int kRange400 = 1;

std::size_t at(std::int16_t address) {
    return static_cast<std::size_t>(address);
}

// A 32-bit integer from a double, halves to even; none when it does not fit.
std::optional<std::int32_t> to_int32(double value) {
    // The comparison is written negated so that NaN, which fails both comparisons, is also
    // refused.
    const double whole = round_half_even(value);
    if (!(whole >= std::numeric_limits<std::int32_t>::min() &&
          whole <= std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(whole);
}

// round(ChannelStep * 1000): the step in Hz. None when it is below 1 Hz or too large.
std::optional<std::int32_t> step_hz(float channel_step) {
    // For example, 12.5 kHz gives 12500, while 0.0004 kHz rounds to 0 and is refused.
    const auto u = to_int32(static_cast<double>(channel_step * 1000.0f));
    if (!u || *u <= 0) {
        return std::nullopt;
    }
    return u;
}

// Byte 0x37: 100 / ChannelStep, rounded; none when it does not fit a byte.
std::optional<std::uint8_t> increment_byte(float channel_step) {
    if (!(channel_step > 0.0f)) {
        return std::nullopt;
    }
    // 12.5 gives 8, 6.25 gives 16 and 2.5 gives 40, while 0.3 gives 333 and is refused.
    const double v = round_half_even(static_cast<double>(100.0f / channel_step));
    if (!(v >= 0.0 && v <= 255.0)) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(v);
}

// A step the encoder can write.
bool step_usable(float channel_step) {
    return step_hz(channel_step).has_value() && increment_byte(channel_step).has_value();
}

// F = 10 * value - 21,400,000 Hz, rounded to a 32-bit integer.
std::optional<std::int32_t> synthesizer_hz(double value) {
    // For example, 15300000 gives 153,000,000 - 21,400,000 = 131,600,000 Hz.
    return to_int32(10.0 * value - kIntermediateHz);
}

void put_word(PagerImage& image, std::int16_t address, std::uint32_t word, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        // The word is written big-endian: 0x123456 over three bytes is 12 34 56.
        const int shift = 8 * (bytes - 1 - i);
        image[at(address) + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>((word >> shift) & 0xFFu);
    }
}

std::uint32_t word_at(const PagerImage& image, std::int16_t address, int bytes) {
    std::uint32_t word = 0;
    for (int i = 0; i < bytes; ++i) {
        word = (word << 8) | image[at(address) + static_cast<std::size_t>(i)];
    }
    return word;
}

std::string hex_text(std::uint32_t value) {
    char buf[16];
    // to_chars writes lower-case hex digits, so they are upper-cased below: 255 becomes "FF".
    const auto end = std::to_chars(buf, buf + sizeof buf, value, 16).ptr;
    std::string s(buf, end);
    std::transform(s.begin(), s.end(), s.begin(), [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    });
    return s;
}

// The shortest decimal text that reads back as the same float, without an exponent.
std::string step_text(float channel_step) {
    char buf[64];
    // Fixed format without a precision gives the shortest round-trip text, so 6.25f becomes
    // "6.25".
    const auto res = std::to_chars(buf, buf + sizeof buf, channel_step, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

// A decoded frequency as the box shows it: whole 10 Hz units.
std::string frequency_text(double value) {
    const double whole = round_half_even(value);
    char buf[32];
    // A precision of 0 prints no decimal point.
    const auto res = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::fixed, 0);
    return std::string(buf, res.ptr);
}

bool is_multiple(std::int32_t f, std::int32_t step) {
    // A step of 0 or less is refused before the modulo.
    return step > 0 && f % step == 0;
}

// The first step of the list whose grid holds F.
template <std::size_t N>
std::optional<float> first_fitting_step(std::int32_t f, const std::array<float, N>& steps) {
    for (float s : steps) {
        // Every step in the three auto tables converts to whole Hz, so step_hz always has a value
        // here.
        if (is_multiple(f, *step_hz(s))) {
            return s;
        }
    }
    return std::nullopt;
}

bool valid_range(int range) {
    return range >= 0 && range < static_cast<int>(kFrequencyRanges.size());
}

std::string_view range_entry_of(int range) {
    // With no valid range selected this returns an empty entry.
    return valid_range(range) ? kFrequencyRanges[static_cast<std::size_t>(range)].entry
                              : std::string_view{};
}

bool valid_spacing_entry(int entry) {
    // Accepts every index from kSpacing5 to kSpacingAuto inclusive.
    return entry >= kSpacing5 && entry <= kSpacingAuto;
}

FrequencyEntryResult refused(FrequencyEntryResult r, FrequencyEntryOutcome outcome,
                             std::string warning) {
    r.outcome = outcome;
    r.warning = std::move(warning);
    // Every refusal marks the input error, asks for focus and hides the image frequency; callers
    // may override these afterwards.
    r.InputErrorPending = true;
    r.refocus = true;
    r.show_image_frequency = false;
    return r;
}

}  // namespace

bool SetFreqPLL(PagerImage& image, std::int32_t freq, const SynthesizerState& state,
                std::string_view freq_text) {
    // The frequency must fit the eight stored digits.
    if (freq < 0 || freq > kLargestFrequency) {
        return false;
    }
    const auto u = step_hz(state.ChannelStep);
    const auto incd = increment_byte(state.ChannelStep);
    if (!u || !incd) {
        return false;
    }
    // All writes go to a copy, so any later failure leaves the image untouched.
    PagerImage out = image;

    // The digits are stored most significant first: 15300000 stores 1, 5, 3, 0, 0, 0, 0, 0.
    std::int32_t place = 10'000'000;
    for (int i = 0; i < kFreqDigitCount; ++i) {
        out[at(kFreqDigitsAddress) + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>((freq / place) % 10);
        place /= 10;
    }

    if (state.range != kRangeGp) {
        // 10 * 99,999,999 still fits in 32 bits. Frequencies below 2,140,000 give a negative F,
        // and the N check below refuses them.
        const std::int32_t f_hz = 10 * freq - kIntermediateHz;
        // For example, F = 131,600,000 with a 12500 Hz step gives N = 10528, and R = 1024 when the
        // multiplier is 1.
        const double n = round_half_even(static_cast<double>(f_hz) / *u);
        const double r = round_half_even(state.PllMultiplier * kStandardReferenceHz / *u);
        if (!(n >= 0 && n <= kWord24Max) || !(r >= 1 && r <= kWord16Max)) {
            return false;
        }
        put_word(out, kNWordAddress, static_cast<std::uint32_t>(n), 3);
        put_word(out, kRWordAddress, static_cast<std::uint32_t>(r), 2);
        out[at(kLayoutAddress)] = 0;
    } else {
        // This is integer division: a 2500 Hz step gives R = 2095 and half = 1047, and a 6250 Hz
        // step gives R = 838.
        const std::int32_t r = kGpReferenceHz / *u;
        const std::int32_t half = r / 2;
        // half / 256 has to fit the single byte at kGpRHighAddress.
        if (r < 1 || half / 256 > 0xFF) {
            return false;
        }
        // The GP N word is computed from the typed text rather than from freq, so a fractional
        // value is kept until synthesizer_hz rounds F.
        const auto value = numeric_value(freq_text);
        const auto f_hz = value ? synthesizer_hz(*value) : std::nullopt;
        if (!f_hz || *f_hz < 0) {
            return false;
        }
        // F / step truncates before the scale by 64.
        const std::int64_t n_word = static_cast<std::int64_t>(*f_hz / *u) * kGpNWordScale;
        if (n_word > kWord24Max) {
            return false;
        }
        // Only R's lowest bit survives, as 0x88 or 0x08. For R = 2095 this stores 0x88, then 0x17
        // and 0x04 from half = 1047.
        out[at(kRWordAddress) + 1] = (r % 2 != 0) ? kGpRLowOdd : kGpRLowEven;
        out[at(kRWordAddress)] = static_cast<std::uint8_t>(half % 256);
        out[at(kGpRHighAddress)] = static_cast<std::uint8_t>(half / 256);
        put_word(out, kNWordAddress, static_cast<std::uint32_t>(n_word), 3);
        out[at(kLayoutAddress)] = kGpRangeMarker;
    }
    // The increment byte is shared by both layouts and is written only after every check has
    // passed.
    out[at(kIncrementAddress)] = *incd;
    image = out;
    return true;
}

PllDisplay read_pll(const PagerImage& image, int range, std::uint8_t PllMultiplier) {
    PllDisplay d;
    const bool gp = range == kRangeGp;
    d.lblMUTL = std::to_string(PllMultiplier);
    d.lblINCD = hex_text(image[at(kIncrementAddress)]);

    std::optional<double> step;  // Hz
    if (gp) {
        // The GP R word is 24 bits: 04 17 88 gives 0x041788 = 268168, and 268168 / 32 = 8380, so
        // the step is 20,950,000 / 8380 = 2500 Hz.
        const std::uint32_t r_word =
            (std::uint32_t{image[at(kGpRHighAddress)]} << 16) | word_at(image, kRWordAddress, 2);
        d.lblPLLR = hex_text(r_word);
        const std::uint32_t divisor = r_word / kGpRWordDivisor;
        if (divisor != 0) {
            step = kGpDecodeReferenceHz / divisor;
        }
    } else {
        const std::uint32_t r = word_at(image, kRWordAddress, 2);
        d.lblPLLR = hex_text(r);
        if (r != 0) {
            // For example, R = 1024 with a multiplier of 1 gives 12500 Hz.
            step = PllMultiplier * kStandardReferenceHz / r;
        }
    }

    const std::uint32_t n_word = word_at(image, kNWordAddress, 3);
    d.lblPLLN = hex_text(n_word);
    // Dividing by 64 undoes the GP scale that SetFreqPLL applied to N.
    const std::uint32_t n = gp ? n_word / kGpNWordScale : n_word;

    d.spacing_lists_visible = range == kRange137 || range == kRangeGp;

    if (step && *step > 0) {
        const float channel_step = static_cast<float>(*step / 1000.0);
        d.ChannelStep = channel_step;
        d.lblCHANNEL = step_text(channel_step) + "KHz";
        d.frequency_text =
            frequency_text(static_cast<double>(channel_step) * n * 100.0 + kDecodedOffset);
        if (range == kRange137) {
            // These are exact float comparisons, so any step other than 5 or 6.25 selects Auto.
            d.spacing_list_entry = channel_step == kStep5     ? kSpacing5
                                   : channel_step == kStep625 ? kSpacing625
                                                              : kSpacingAuto;
        } else if (gp) {
            // In the GP range the "5KHz" entry stands for a 2.5 kHz synthesizer step.
            d.spacing_list_entry = channel_step == kGpStep5   ? kSpacing5
                                   : channel_step == kStep625 ? kSpacing625
                                                              : kSpacingAuto;
        }
    }
    return d;
}

FrequencyEntryContext entry_context(const SynthesizerState& state, std::optional<int> Combo1,
                                    int SpacingChoice) {
    return FrequencyEntryContext{state, range_entry_of(state.range), Combo1, SpacingChoice};
}

std::string frequency_range_message(std::string_view range_entry) {
    const auto part = [&](std::size_t from) {
        // Takes up to three characters from offsets 0 and 4 of the entry, or nothing when the
        // entry is shorter.
        return from < range_entry.size() ? range_entry.substr(from, 3) : std::string_view{};
    };
    std::string m(msg::kFreqErrorHead);
    m += part(0);
    m += msg::kFreqErrorMiddle;
    m += part(4);
    m += msg::kFreqErrorTail;
    return m;
}

FrequencyEntryResult check_frequency_entry(std::string_view text,
                                           const FrequencyEntryContext& context) {
    FrequencyEntryResult r;
    r.ChannelStep = context.state.ChannelStep;

    // Empty text is not a refusal: no warning is set and the image frequency is shown again.
    if (text.empty()) {
        r.outcome = FrequencyEntryOutcome::Empty;
        r.show_image_frequency = true;
        return r;
    }
    const auto value = numeric_value(text);
    if (!value) {
        r = refused(r, FrequencyEntryOutcome::NotNumeric, std::string(msg::kDecimalNumeric));
        // Non-numeric text warns without taking back the focus and still shows the image
        // frequency.
        r.refocus = false;
        r.show_image_frequency = true;
        return r;
    }

    const auto [low, high] = range_limits(context.range_entry);
    // The value is rounded halves to even before the limits are compared.
    const auto whole = to_int32(*value);
    // A range without limits (no entry selected) accepts nothing.
    if (!whole || high <= 0 || *whole < low || *whole > high) {
        return refused(r, FrequencyEntryOutcome::OutOfRange,
                       frequency_range_message(context.range_entry));
    }

    const auto spacing_error = [&] {
        return refused(r, FrequencyEntryOutcome::BadSpacing,
                       std::string(msg::kChannelSpacingError));
    };
    const auto f_hz = synthesizer_hz(*value);
    if (!f_hz) {
        return spacing_error();
    }

    const int range = context.state.range;
    const bool combo1_entry = context.Combo1 && valid_spacing_entry(*context.Combo1);
    std::optional<float> chosen;
    if (range == kRangeGp && combo1_entry && *context.Combo1 != kSpacingAuto) {
        // The new step stays set even when the grid test below fails.
        // "5KHz" is a 2.5 kHz synthesizer step on a 5 kHz frequency grid.
        const bool five = *context.Combo1 == kSpacing5;
        r.ChannelStep = five ? kGpStep5 : kStep625;
        // The grid test uses 5 kHz for "5KHz" even though the step stored is 2.5 kHz.
        if (is_multiple(*f_hz, *step_hz(five ? kStep5 : kStep625))) {
            chosen = r.ChannelStep;
        }
    } else if (range == kRangeGp && combo1_entry) {
        // GP with Auto takes the widest of 12.5, 6.25 and 2.5 kHz whose grid holds F.
        chosen = first_fitting_step(*f_hz, kGpAutoSteps);
    } else if (range == kRangeGp) {
        chosen = context.state.ChannelStep;  // no list entry: no test
    } else if (range == kRange400) {
        chosen = first_fitting_step(*f_hz, kRange400AutoSteps);
    } else if (range == kRange137 && context.SpacingChoice == kSpacingAuto) {
        // Range 137 on Auto tries five steps; other range 137 choices and the remaining ranges
        // must fit the current step.
        chosen = first_fitting_step(*f_hz, kRange137AutoSteps);
    } else {
        const auto u = step_hz(context.state.ChannelStep);
        if (u && is_multiple(*f_hz, *u)) {
            chosen = context.state.ChannelStep;
        }
    }
    // step_usable refuses steps that SetFreqPLL would reject for their Hz value or increment byte.
    if (!chosen || !step_usable(*chosen)) {
        return spacing_error();
    }

    r.outcome = FrequencyEntryOutcome::Accepted;
    r.ChannelStep = *chosen;
    r.frequency = *whole;
    r.InputErrorPending = false;
    r.show_image_frequency = true;
    return r;
}

FrequencyEntryResult enter_frequency(PagerImage& image, std::string_view text,
                                     const FrequencyEntryContext& context) {
    // The checks run before any write, so a refusal returns with the image unchanged.
    FrequencyEntryResult r = check_frequency_entry(text, context);
    if (r.outcome != FrequencyEntryOutcome::Accepted) {
        return r;
    }
    SynthesizerState encoding = context.state;
    encoding.ChannelStep = r.ChannelStep;
    if (SetFreqPLL(image, r.frequency, encoding, text)) {
        return r;
    }
    // The words do not fit the image: refuse like a step that does not fit the grid.
    const bool gp_fixed = context.state.range == kRangeGp && context.Combo1 &&
                          (*context.Combo1 == kSpacing5 || *context.Combo1 == kSpacing625);
    // A fixed GP entry keeps its new step even on refusal, matching check_frequency_entry; any
    // other case goes back to the current step.
    r.ChannelStep = gp_fixed ? r.ChannelStep : context.state.ChannelStep;
    r.frequency = 0;
    return refused(r, FrequencyEntryOutcome::BadSpacing, std::string(msg::kChannelSpacingError));
}

std::optional<ChannelPick> choose_cboChannel_entry(PagerImage& image, int entry,
                                                   const SynthesizerState& state,
                                                   std::string_view freq_text) {
    // An entry outside the spacing list returns nothing and leaves the image unchanged.
    if (!valid_spacing_entry(entry)) {
        return std::nullopt;
    }
    ChannelPick p;
    p.state = state;
    p.SpacingChoice = entry;
    PagerImage out = image;

    // "5KHz" and the Auto fallback use kSpacing5Frequency, and "6.25KHz" uses
    // kSpacing625Frequency.
    std::int32_t freq = kSpacing5Frequency;
    std::string text;
    if (entry == kSpacing5) {
        p.state.ChannelStep = kStep5;
    } else if (entry == kSpacing625) {
        p.state.ChannelStep = kStep625;
        freq = kSpacing625Frequency;
    } else {
        // "Auto" keeps the box's frequency and the current step, with no step test; a box
        // that holds no frequency of this range falls back to 153.000 00 MHz.
        const auto value = numeric_value(freq_text);
        // -1 marks a box text that is not numeric or does not fit 32 bits, so the range test
        // fails.
        const std::int32_t whole = value ? to_int32(*value).value_or(-1) : -1;
        const auto [low, high] = range_limits(range_entry_of(state.range));
        if (whole >= 0 && whole >= low && whole <= high) {
            freq = whole;
            text = freq_text;
        }
    }
    // SetFreqPLL reads the text for the GP N word, so a default frequency needs its own decimal
    // text.
    if (text.empty()) {
        text = std::to_string(freq);
    }
    // The image is assigned even when encoding fails, in which case SetFreqPLL leaves the copy
    // unchanged and only the modify bit below changes.
    p.encoded = SetFreqPLL(out, freq, p.state, text);

    p.frequency_modification_visible = entry != kSpacingAuto;
    set_bits(out, kFreqModifyAddress, kFreqModifyBit, p.frequency_modification_visible ? 1 : 0, 1);
    image = out;
    return p;
}

Combo1Pick choose_Combo1_entry(PagerImage& image, std::optional<int> entry,
                               const SynthesizerState& state, int SpacingChoice) {
    Combo1Pick p;
    // No selection counts as a fixed entry, so frequency modification stays visible.
    p.frequency_modification_visible = !(entry && *entry == kSpacingAuto);
    set_bits(image, kFreqModifyAddress, kFreqModifyBit, p.frequency_modification_visible ? 1 : 0,
             1);
    p.state = state;
    // The multiplier is forced to 1 before the start frequency is entered.
    p.state.PllMultiplier = 1;
    p.entry =
        enter_frequency(image, kGpStartFrequency, entry_context(p.state, entry, SpacingChoice));
    // The step comes from the entry result, which keeps a fixed GP step even when the entry is
    // refused.
    p.state.ChannelStep = p.entry.ChannelStep;
    return p;
}

}  // namespace pagerprog
