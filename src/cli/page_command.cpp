// pagerctl page FILE [--capcode 1|2|3|4|NUMBER] [--function 0-3] [--message DIGITS]
//                    --audio OUT.wav [--iq OUT.cs8 --sample-rate RATE] [--baud 512|1200|2400]
#include <charconv>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <optional>
#include <sstream>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/table_view.h"
#include "pocsag/pocsag.h"
#include "pocsag/wav.h"

namespace pagerprog::cli {

namespace {

constexpr std::string_view kName = "pagerctl page: ";

// A linear search by control name; the result points into view.controls, or is null when the view
// has no such control.
const ShownValue* find(const TableView& view, std::string_view name) {
    for (const ShownValue& v : view.controls) {
        if (v.name == name)
            return &v;
    }
    return nullptr;
}

std::optional<std::uint64_t> whole_number(std::string_view text) {
    // At most 12 digits, so any accepted value is below 10^12 and cannot overflow; empty text is
    // refused.
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A sign, a space or trailing text makes from_chars fail or stop early, so both "-5" and "12a"
    // are refused.
    if (ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The baud rate the window's list shows ("2400 bps", " 512 bps", "1200 bps"), none when the
// image's baud code has no entry.
std::optional<int> image_baud(const TableView& view) {
    const ShownValue* baud = find(view, "cboBaud");
    if (baud == nullptr || !baud->entry)
        return std::nullopt;
    std::string_view text = *baud->entry;
    // Leading spaces are dropped and only the text up to the next space is read, so " 512 bps"
    // gives 512.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    const auto digits = whole_number(text.substr(0, text.find(' ')));
    if (!digits)
        return std::nullopt;
    return static_cast<int>(*digits);
}

std::string time_hhmm() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream out;
    // The local hour and minute, each zero-padded to two digits, so 9:05 gives "0905".
    out << std::setfill('0') << std::setw(2) << local.tm_hour << std::setw(2) << local.tm_min;
    return out.str();
}

// Thrown by the pick_ helpers and by the capcode range check, then caught in page_command and
// reported as a usage error.
struct Refusal {
    std::string message;
};

// The capcode to page: --capcode 1 to 4 (one digit) picks the image's capcode of that number;
// any other number is the capcode itself. Without it, the image's first enabled capcode.
std::uint64_t pick_capcode(const TableView& view, const std::optional<std::string>& given) {
    auto slot_capcode = [&](int slot) -> std::uint64_t {
        // Slots count from 0, so txtAddr(0) holds capcode 1, which is why the error message adds
        // one.
        const ShownValue* addr = find(view, "txtAddr(" + std::to_string(slot) + ")");
        const auto value = addr ? whole_number(addr->text) : std::nullopt;
        if (!value)
            throw Refusal{"capcode " + std::to_string(slot + 1) + " of the image is not a number"};
        return *value;
    };
    if (given) {
        const auto value = whole_number(*given);
        if (!value)
            throw Refusal{"--capcode takes 1, 2, 3, 4 or a capcode number, not \"" + *given + "\""};
        // Only a single digit 1 to 4 picks a slot. "04" is taken as capcode 4 itself, so "4" and
        // "04" give different capcodes.
        if (given->size() == 1 && *value >= 1 && *value <= 4)
            return slot_capcode(static_cast<int>(*value) - 1);
        return *value;
    }
    for (int slot = 0; slot < 4; ++slot) {
        // The enable boxes chkCtl(10) to chkCtl(13) belong to slots 0 to 3 and are checked in
        // order, so the lowest enabled slot wins.
        const ShownValue* enabled = find(view, "chkCtl(" + std::to_string(10 + slot) + ")");
        if (enabled != nullptr && enabled->checked)
            return slot_capcode(slot);
    }
    throw Refusal{"the image has no enabled capcode; give one with --capcode"};
}

int pick_function(const std::optional<std::string>& given) {
    if (!given)
        return 0;
    if (given->size() != 1 || (*given)[0] < '0' || (*given)[0] > '3')
        throw Refusal{"--function takes 0, 1, 2 or 3, not \"" + *given + "\""};
    return (*given)[0] - '0';
}

int pick_baud(const TableView& view, const std::optional<std::string>& given) {
    if (given) {
        const auto value = whole_number(*given);
        if (!value || (*value != 512 && *value != 1200 && *value != 2400))
            throw Refusal{"--baud takes 512, 1200 or 2400, not \"" + *given + "\""};
        return static_cast<int>(*value);
    }
    // The image's baud rate is used only when --baud is absent.
    const auto baud = image_baud(view);
    if (!baud)
        throw Refusal{"the image holds no baud rate (baud code 0); give one with --baud"};
    return *baud;
}

std::string mhz_text(std::uint64_t hz) {
    std::ostringstream out;
    // Whole megahertz, then six zero-padded decimals, so 433920000 gives "433.920000".
    out << hz / 1000000 << '.' << std::setfill('0') << std::setw(6) << hz % 1000000;
    return out.str();
}

}  // namespace

int page_command(const Arguments& parsed, CliIo& io) {
    // The checks that need only the arguments come first, so these usage errors appear before the
    // table file is read.
    if (parsed.positional.size() != 1) {
        io.err << kName << "give exactly one table file (pagerctl help page)\n";
        return kExitUsage;
    }
    const auto audio = parsed.value("--audio");
    if (!audio || audio->empty()) {
        io.err << kName << "give the WAV file to write with --audio (pagerctl help page)\n";
        return kExitUsage;
    }
    const auto iq = parsed.value("--iq");
    std::optional<std::uint64_t> sample_rate;
    if (const auto rate = parsed.value("--sample-rate")) {
        sample_rate = whole_number(*rate);
        // A non-number leaves the optional empty and is refused the same way as a rate outside
        // 22050 to 20000000.
        if (!sample_rate || *sample_rate < 22050 || *sample_rate > 20000000) {
            io.err << kName << "--sample-rate takes a rate in Hz from 22050 to 20000000, not \""
                   << *rate << "\"\n";
            return kExitUsage;
        }
    }
    if (iq.has_value() != sample_rate.has_value()) {
        io.err << kName << "--iq and --sample-rate go together\n";
        return kExitUsage;
    }
    // Without --message, the page carries the current local time as four digits.
    const std::string message = parsed.value("--message").value_or(time_hhmm());
    if (const auto bad = pocsag::first_bad_character(message)) {
        io.err << kName << "the message may hold only 0-9, space, U, -, [ and ]; \"" << *bad
               << "\" is not one of them\n";
        return kExitUsage;
    }

    const std::filesystem::path file = parsed.positional.front();
    ConsoleMessages messages(io.err);
    const TableViewResult viewed = view_table_file(file, messages);
    if (!viewed.ok) {
        io.err << kName << viewed.error << '\n';
        // The view's own status is returned, not kExitUsage.
        return viewed.status;
    }

    pocsag::Page page;
    int baud = 0;
    try {
        const std::uint64_t capcode = pick_capcode(viewed.view, parsed.value("--capcode"));
        // The check comes before the narrowing to 32 bits, so a number that is too large is
        // refused rather than truncated.
        if (capcode > pocsag::kMaxCapcode)
            throw Refusal{"capcode " + std::to_string(capcode) +
                          " is over 2097151, the highest POCSAG address"};
        page.capcode = static_cast<std::uint32_t>(capcode);
        page.function = pick_function(parsed.value("--function"));
        page.message = message;
        baud = pick_baud(viewed.view, parsed.value("--baud"));
    } catch (const Refusal& refusal) {
        io.err << kName << refusal.message << '\n';
        return kExitUsage;
    }

    // One bit sequence feeds both outputs, so the WAV and the I/Q file carry the same
    // transmission.
    const std::vector<bool> bits = pocsag::transmission_bits(page);
    const auto wav = pocsag::wav_bytes(pocsag::nrz_samples(bits, baud, pocsag::kAudioSampleRate),
                                       pocsag::kAudioSampleRate);
    // The audio file is written before anything is printed; if that write fails, the command exits
    // and no I/Q file is attempted.
    if (!pocsag::write_file(*audio, wav.data(), wav.size())) {
        io.err << kName << "cannot write " << *audio << '\n';
        return kExitFailed;
    }
    io.out << "Page: capcode " << page.capcode << ", function " << page.function << ", message \""
           << page.message << "\", " << baud << " bps\n";
    io.out << "Audio: " << *audio << " (mono 16-bit, " << pocsag::kAudioSampleRate << " Hz)\n";

    if (iq) {
        // The rate was checked to be at most 20000000 above, so it fits in an int.
        const auto samples = pocsag::fm_iq_cs8(bits, baud, static_cast<int>(*sample_rate));
        if (!pocsag::write_file(*iq, samples.data(), samples.size())) {
            io.err << kName << "cannot write " << *iq << '\n';
            return kExitFailed;
        }
        io.out << "I/Q: " << *iq << " (cs8, FM +/-4.5 kHz, sample rate " << *sample_rate
               << " Hz)\n";
        const ShownValue* freq = find(viewed.view, "txtFreq");
        // txtFreq is read as tens of hertz, so 43392000 is shown as 433.920000 MHz (433920000 Hz).
        const auto tens = freq ? whole_number(freq->text) : std::nullopt;
        if (tens)
            io.out << "Tune to: " << mhz_text(*tens * 10) << " MHz (" << *tens * 10
                   << " Hz), the pager's receive frequency\n";
        else
            io.out << "Tune to: the image holds no receive frequency\n";
    }
    io.out.flush();
    return kExitOk;
}

}  // namespace pagerprog::cli
