#include "link/lpt_link.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

#include "image/messages.h"
#include "link/clock.h"
#include "link/host.h"
#include "link/lpt_signals.h"
#include "link/port_io.h"
#include "link/trace_sink.h"

namespace pagerprog {

namespace {

// A DI wait this long is a slow store or a board that does not answer: it goes on
// without the transfer's priority.
constexpr std::uint32_t kLongDiWaitMs = 20;

// "0.085 ms"
std::string ms_text(std::int64_t ns) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.3f ms", static_cast<double>(ns) / 1e6);
    return text.data();
}

// A range one frame can carry without losing or shifting bytes: it starts on a word,
// covers whole words, and both header bytes fit in one byte.
bool frame_range_valid(int first, int last) {
    if (first < 0 || last < first || first % 2 != 0) {
        return false;
    }
    const int length = last - first + 1;
    return length % 2 == 0 && first / 2 <= lpt::kMaxHeaderWord && length / 2 <= lpt::kMaxHeaderWord;
}

}  // namespace

// One exchange with the board (a probe, a transfer, a closing sequence, an idle write):
// the port taken inside it is given back when the outermost scope ends.
class LptLink::ExchangeScope {
  public:
    explicit ExchangeScope(LptLink& link) : link_(link) { ++link_.exchange_depth_; }
    ~ExchangeScope() {
        if (--link_.exchange_depth_ == 0) {
            link_.release_port();
        }
    }
    ExchangeScope(const ExchangeScope&) = delete;
    ExchangeScope& operator=(const ExchangeScope&) = delete;

  private:
    LptLink& link_;
};

// A transfer or closing sequence: the thread is readied for its steps at the first of
// them (so not while it waits for a busy port) and given back when the outermost scope
// ends.
class LptLink::StepTimingScope {
  public:
    StepTimingScope(LptLink& link, std::string_view name) : link_(link) {
        if (link_.step_timing_depth_++ == 0) {
            link_.step_timing_name_ = name;
        }
    }
    ~StepTimingScope() {
        if (--link_.step_timing_depth_ == 0) {
            link_.end_precise_waits();
            link_.report_step_timing();
        }
    }
    StepTimingScope(const StepTimingScope&) = delete;
    StepTimingScope& operator=(const StepTimingScope&) = delete;

  private:
    LptLink& link_;
};

LptLink::LptLink(PortIo& io, Clock& clock, Messages& messages, EventPump& pump)
    : io_(io),
      clock_(clock),
      messages_(messages),
      pump_(pump),
      bases_(lpt::kBases.begin(), lpt::kBases.end()) {}

LptLink::~LptLink() {
    end_precise_waits();
    release_port();
}

void LptLink::set_bases(std::span<const std::uint16_t> bases) {
    bases_.assign(bases.begin(), bases.end());
}

// --- Taking the port ----------------------------------------------------------------

bool LptLink::take_port(std::uint16_t base, bool wait) {
    if (claimed_base_ == base) {
        return true;
    }
    release_port();
    bool taken = io_.claim(base);
    if (!taken && wait) {
        // Another program or driver has the port: ask again now and then, for at most
        // 2 seconds, letting window events run meanwhile.
        const std::uint32_t start = clock_.milliseconds();
        std::uint32_t last_try = start;
        for (;;) {
            const std::uint32_t now = clock_.milliseconds();
            if (elapsed_ms(last_try, now) >= lpt::kClaimRetryMs) {
                last_try = now;
                taken = io_.claim(base);
                if (taken) {
                    break;
                }
            }
            if (elapsed_ms(start, now) > lpt::kClaimWaitMs) {
                break;
            }
            pump_.pump();
        }
    }
    if (!taken) {
        if (trace_ != nullptr) {
            std::array<char, 32> text{};
            std::snprintf(text.data(), text.size(), "port busy %04X", static_cast<unsigned>(base));
            mark(text.data());
        }
        return false;
    }
    claimed_base_ = base;
    transfer_problem_.clear();
    return true;
}

void LptLink::release_port() {
    if (claimed_base_ != 0) {
        io_.release(claimed_base_);
        claimed_base_ = 0;
    }
}

// --- Port access and tracing ------------------------------------------------------

// Addresses 0 and 1 would be the registers of a port at "base 0", which is what
// LptBase holds before any detection: they are never touched.
void LptLink::out(std::uint16_t port, std::uint8_t value) {
    if (port <= lpt::kStatusOffset) {
        return;
    }
    io_.Out32(port, value);
    if (trace_ != nullptr) {
        trace_->port_out(trace_ns(), port, value);
    }
}

std::uint8_t LptLink::in(std::uint16_t port) {
    if (port <= lpt::kStatusOffset) {
        return 0xFF;
    }
    const std::uint8_t value = io_.Inp32(port);
    if (trace_ != nullptr) {
        trace_->port_in(trace_ns(), port, value);
    }
    return value;
}

void LptLink::mark(std::string_view what) {
    if (trace_ != nullptr) {
        trace_->mark(trace_ns(), what);
    }
}

void LptLink::set_trace(TraceSink* trace) {
    trace_ = trace;
    if (trace_ != nullptr) {
        trace_start_counter_ = clock_.counter_frequency() > 0 ? clock_.counter() : 0;
        trace_start_ms_ = clock_.milliseconds();
    }
}

std::int64_t LptLink::trace_ns() {
    const std::int64_t freq = clock_.counter_frequency();
    if (freq > 0) {
        const std::int64_t d = clock_.counter() - trace_start_counter_;
        return d / freq * 1'000'000'000 + (d % freq) * 1'000'000'000 / freq;
    }
    return std::int64_t{elapsed_ms(trace_start_ms_, clock_.milliseconds())} * 1'000'000;
}

std::string LptLink::access_problem() const {
    return io_.problem();
}

std::uint16_t LptLink::status_port() const {
    return static_cast<std::uint16_t>(LptBase_ + lpt::kStatusOffset);
}

// A message box waits for the user: the port is given back first.
void LptLink::show(std::string_view text, bool warning) {
    end_precise_waits();
    report_step_timing();
    release_port();
    messages_.show(text, warning ? MessageIcon::Warning : MessageIcon::Information,
                   MessageButtons::Ok);
}

// A port another program holds right now is left alone: its lines are that program's.
void LptLink::idle() {
    if (LptBase_ != 0) {
        ExchangeScope exchange(*this);
        mark("idle");
        if (take_port(LptBase_, false)) {
            out(LptBase_, lpt::kIdle);
        }
    }
}

// --- Timing -----------------------------------------------------------------------

void LptLink::begin_precise_waits() {
    if (precise_waits_) {
        return;
    }
    precise_ = clock_.begin_precise_waits(raise_priority_);
    precise_waits_ = true;
    if (!steps_timed_) {
        steps_timed_ = true;
        step_wait_.reset_stats();
    }
}

void LptLink::end_precise_waits() {
    if (precise_waits_) {
        clock_.end_precise_waits();
        precise_waits_ = false;
    }
}

void LptLink::report_step_timing() {
    if (!steps_timed_) {
        return;
    }
    steps_timed_ = false;
    if (!timing_log_) {
        return;
    }
    const StepWait::Stats& stats = step_wait_.stats();
    std::string line = step_timing_name_ + ": ";
    if (clock_.counter_frequency() <= 0) {
        line += "steps on the calibrated loop (LoopsPerMs " + std::to_string(LoopsPerMs_) + ")";
    } else if (stats.sleeps == 0) {
        line += std::to_string(stats.steps) + " steps busy-waited on the counter";
    } else {
        line += std::to_string(stats.steps) + " steps, " + std::to_string(stats.sleeps) +
                " slept (" + precise_.timer + ") and busy-waited for their last " +
                ms_text(step_wait_.margin_ns()) +
                " (the margin now); wake-ups later than their margin: " +
                std::to_string(stats.late_wakeups) + ", the latest " +
                ms_text(stats.longest_lateness_ns) + " late";
    }
    line += "; priority " + (precise_.priority.empty() ? std::string("normal") : precise_.priority);
    timing_log_(line);
}

// The step's end is decided by the counter exactly as a busy-wait from `start` would
// decide it; sleeping only takes the place of most of the readings before it.
void LptLink::delay() {
    if (step_timing_depth_ > 0) {
        begin_precise_waits();
    }
    const std::int64_t freq = clock_.counter_frequency();
    if (freq <= 0) {
        cal_delay();
        return;
    }
    // More than 0.6 ms: (count - start) * 10000 / freq > 6, in whole counts.
    const std::int64_t limit = lpt::kStepTenthsOfMs * freq / 10000;
    const std::int64_t start = clock_.counter();
    step_wait_.wait(clock_, freq, start, limit);
}

// caltime, cal_delay and LoopsPerMs time the steps only where there is no high-resolution
// counter; with one, the counter and the sleeps decide (delay).
void LptLink::caltime() {
    std::int64_t passes = 0;
    const std::uint32_t start = clock_.milliseconds();
    std::uint32_t now = start;
    do {
        ++passes;
        now = clock_.milliseconds();
    } while (elapsed_ms(start, now) <= lpt::kCalibrationMs);
    // passes / 200, rounded half up.
    const std::int64_t loops = (passes + lpt::kCalibrationMs / 2) / lpt::kCalibrationMs;
    LoopsPerMs_ = static_cast<std::int32_t>(
        std::min<std::int64_t>(loops, std::numeric_limits<std::int32_t>::max()));
}

void LptLink::cal_delay() {
    // Without a calibration the loop would not wait at all.
    if (LoopsPerMs_ <= 0) {
        caltime();
    }
    std::int64_t passes = 0;
    (void)clock_.milliseconds();
    while (passes <= LoopsPerMs_) {
        ++passes;
        (void)clock_.milliseconds();
    }
}

// Timed on the high-resolution counter: whole-millisecond readings would end the wait
// up to a millisecond early (a start read late in one millisecond counts as all of it).
// Without a counter the wait runs until more than `ms` whole milliseconds have passed.
void LptLink::wait_ms(std::uint32_t ms) {
    const std::int64_t freq = clock_.counter_frequency();
    if (freq > 0) {
        const std::int64_t start = clock_.counter();
        // Counts to wait, rounded up so the wait is never shorter than asked.
        const std::int64_t counts = (std::int64_t{ms} * freq + 999) / 1000;
        while (clock_.counter() - start < counts) {
            pump_.pump();
        }
        return;
    }
    const std::uint32_t start = clock_.milliseconds();
    while (elapsed_ms(start, clock_.milliseconds()) <= ms) {
        pump_.pump();
    }
}

bool LptLink::wait_DI(std::uint8_t level) {
    mark(level == 1 ? "wait_DI 1" : "wait_DI 0");
    const std::uint8_t awaited = level == 1 ? 0 : lpt::kStatusDi;
    const std::uint16_t port = status_port();
    const std::uint32_t start = clock_.milliseconds();
    for (;;) {
        // The time is read before the sample, so a wait gives up only on a sample
        // taken more than 3000 ms after the start.
        const std::uint32_t now = clock_.milliseconds();
        if (precise_waits_ && elapsed_ms(start, now) > kLongDiWaitMs) {
            end_precise_waits();
        }
        const std::uint8_t sample = port > lpt::kStatusOffset ? io_.Inp32(port) : 0xFF;
        const bool arrived = (sample & lpt::kStatusDi) == awaited;
        if (arrived || elapsed_ms(start, now) > lpt::kDiTimeoutMs) {
            if (trace_ != nullptr) {
                trace_->port_in(trace_ns(), port, sample);
            }
            if (arrived) {
                return true;
            }
            break;
        }
    }
    out(LptBase_, lpt::kIdle);
    show(LinkErrorText_, true);
    TransferError_ = true;
    return false;
}

// --- Detection --------------------------------------------------------------------

bool LptLink::detect_programmer() {
    return find_lpt_port();
}

bool LptLink::find_lpt_port() {
    ExchangeScope exchange(*this);
    mark("find_lpt_port");
    for (const std::uint16_t base : bases_) {
        if (probe_lpt_port(base)) {
            LptBase_ = base;
            return true;
        }
    }
    show(msg::kBoardNotResponding, true);
    return false;
}

bool LptLink::probe_lpt_port(std::uint16_t base) {
    if (trace_ != nullptr) {
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), "probe_lpt_port %04X", static_cast<unsigned>(base));
        mark(text.data());
    }
    ExchangeScope exchange(*this);
    if (!take_port(base, true)) {
        return false;
    }
    std::uint8_t data = in(base);
    out(base, static_cast<std::uint8_t>(data | lpt::kD1));
    wait_ms(lpt::kProbeWaitMs);
    data = in(base);
    out(base, static_cast<std::uint8_t>(data & ~lpt::kD1));
    wait_ms(lpt::kProbeWaitMs);
    const auto status = in(static_cast<std::uint16_t>(base + lpt::kStatusOffset));
    const bool present = (status & lpt::kStatusDi) == 0;
    out(base, lpt::kIdle);
    return present;
}

bool LptLink::ensure_port() {
    if (LptBase_ != 0 || find_lpt_port()) {
        return true;
    }
    TransferError_ = true;
    return false;
}

// --- Signals ----------------------------------------------------------------------

void LptLink::send(std::span<const std::uint8_t> values) {
    for (const std::uint8_t value : values) {
        out(LptBase_, value);
        delay();
    }
}

bool LptLink::start_signal() {
    mark("start_signal");
    if (!ensure_port()) {
        return false;
    }
    if (!take_port(LptBase_, true)) {
        // Another program kept the port: fail as a handshake the board did not follow,
        // without touching the port.
        transfer_problem_ = io_.problem();
        show(LinkErrorText_, true);
        TransferError_ = true;
        return false;
    }
    out(LptBase_, lpt::kClockHighOne);
    delay();
    if (!wait_DI(0)) {
        return false;
    }
    out(LptBase_, lpt::kClockLowOne);
    if (!wait_DI(1)) {
        return false;
    }
    out(LptBase_, lpt::kClockHighOne);
    // The board answers with a DI pulse.
    return wait_DI(0) && wait_DI(1);
}

void LptLink::write_command() {
    mark("write_command");
    send(lpt::kWriteCommand);
}

void LptLink::read_command() {
    mark("read_command");
    send(lpt::kReadCommand);
}

void LptLink::success_signal() {
    ExchangeScope exchange(*this);
    StepTimingScope timing(*this, "success_signal");
    mark("success_signal");
    LinkErrorText_ = msg::kSuccessSignalError;
    if (start_signal()) {
        send(lpt::kSuccessSequence);
    }
}

void LptLink::reset_signal() {
    ExchangeScope exchange(*this);
    StepTimingScope timing(*this, "reset_signal");
    mark("reset_signal");
    LinkErrorText_ = msg::kResetSignalError;
    if (start_signal()) {
        send(lpt::kResetSequence);
    }
}

void LptLink::write_data(std::uint8_t value) {
    if (trace_ != nullptr) {
        std::array<char, 16> text{};
        std::snprintf(text.data(), text.size(), "write_data %02X", static_cast<unsigned>(value));
        mark(text.data());
    }
    for (unsigned mask = 0x80; mask != 0; mask >>= 1) {
        const bool one = (value & mask) != 0;
        out(LptBase_, one ? lpt::kClockHighOne : lpt::kClockHighZero);
        delay();
        out(LptBase_, one ? lpt::kClockLowOne : lpt::kClockLowZero);
        delay();
    }
}

std::uint8_t LptLink::receive_byte() {
    mark("receive_byte");
    unsigned value = 0;
    for (int bit = 0; bit < 8; ++bit) {
        value <<= 1;
        out(LptBase_, lpt::kClockLowOne);
        delay();
        if ((in(status_port()) & lpt::kStatusDi) == 0) {
            value += 1;
        }
        out(LptBase_, lpt::kClockHighOne);
        delay();
    }
    return static_cast<std::uint8_t>(value);
}

// --- Transfers --------------------------------------------------------------------

void LptLink::write_pager(const PagerImage& image, int first, int last) {
    ExchangeScope exchange(*this);
    StepTimingScope timing(*this, "write_pager");
    if (trace_ != nullptr) {
        mark("write_pager " + std::to_string(first) + " " + std::to_string(last));
    }
    if (!frame_range_valid(first, last) || last > kImageUpperBound) {
        TransferError_ = true;
        return;
    }
    report().progress_position(first);
    report().progress_direction(TransferDirection::ToPager);
    LinkErrorText_ = msg::kWriteError;
    if (!start_signal()) {
        return;
    }
    write_command();
    if (!send_frame_header(first, last)) {
        return;
    }
    unsigned sum = 0;
    for (int i = first; i <= last; ++i) {
        const std::uint8_t byte = image[static_cast<std::size_t>(i)];
        sum += byte;
        write_data(byte);
        report().progress_position(i);
    }
    write_data(static_cast<std::uint8_t>(sum & 0xFF));
    report().progress_position(last + 2);
    out(LptBase_, lpt::kClockHighOne);
    delay();
    (void)wait_DI(1);
}

// The frame's header: start address and length in 16-bit words, then D0 high and a
// wait for the board to be ready (DI = 1).
bool LptLink::send_frame_header(int first, int last) {
    write_data(static_cast<std::uint8_t>(first / 2));
    write_data(static_cast<std::uint8_t>((last - first + 1) / 2));
    out(LptBase_, lpt::kClockHighOne);
    delay();
    return wait_DI(1);
}

void LptLink::read_pager(int first, int last) {
    ExchangeScope exchange(*this);
    StepTimingScope timing(*this, "read_pager");
    if (trace_ != nullptr) {
        mark("read_pager " + std::to_string(first) + " " + std::to_string(last));
    }
    if (!frame_range_valid(first, last)) {
        TransferError_ = true;
        return;
    }
    report().progress_position(first);
    report().progress_direction(TransferDirection::FromPager);
    LinkErrorText_ = msg::kReadError;
    ReadBuffer_.assign(static_cast<std::size_t>(last) + 2, 0);
    if (!start_signal()) {
        return;
    }
    read_command();
    if (!send_frame_header(first, last)) {
        return;
    }
    // Accumulated wide: only the low 8 bits count, and no range can overflow it.
    unsigned sum = 0;
    for (int i = first; i <= last + 1; ++i) {
        const std::uint8_t byte = receive_byte();
        ReadBuffer_[static_cast<std::size_t>(i)] = byte;
        report().progress_position(i);
        if (i != last + 1) {
            sum += byte;
        }
    }
    if (ReadBuffer_[static_cast<std::size_t>(last) + 1] != (sum & 0xFF)) {
        out(LptBase_, lpt::kIdle);
        show(msg::kReadChecksumError, true);
        TransferError_ = true;
    }
}

void LptLink::lpt_ReadSquential() {
    ExchangeScope exchange(*this);
    mark("lpt_ReadSquential");
    report().progress_shown(true);
    report().activity(LinkActivity::Reading);
    pump_.pump();
    TransferError_ = false;
    read_pager(0, kImageUpperBound);
    if (!TransferError_) {
        success_signal();
        if (!TransferError_) {
            show(msg::kReadSuccess, false);
        }
    }
    report().progress_shown(false);
    report().activity(LinkActivity::None);
}

void LptLink::lpt_verify(const PagerImage& image) {
    ExchangeScope exchange(*this);
    mark("lpt_verify");
    first_mismatch_.reset();
    report().activity(LinkActivity::Verifying);
    pump_.pump();
    report().progress_shown(true);
    TransferError_ = false;
    read_pager(0, kImageUpperBound);
    if (TransferError_) {
        report().progress_shown(false);
        report().activity(LinkActivity::None);
        return;
    }
    for (int i = 0; i <= kImageUpperBound; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (ReadBuffer_[index] != image[index]) {
            first_mismatch_ = i;
            reset_signal();
            show(msg::kVerifyError, true);
            TransferError_ = true;
            return;
        }
    }
    success_signal();
}

void LptLink::lpt_WriteSeqential(const PagerImage& image) {
    ExchangeScope exchange(*this);
    mark("lpt_WriteSeqential");
    if (!detect_programmer()) {
        TransferError_ = true;
        return;
    }
    report().progress_shown(true);
    report().activity(LinkActivity::Writing);
    pump_.pump();
    TransferError_ = false;
    write_pager(image, 0, kImageUpperBound);
    if (!TransferError_) {
        lpt_verify(image);
        if (!TransferError_) {
            show(msg::kWriteSuccess, false);
        }
    }
    report().progress_shown(false);
    report().activity(LinkActivity::None);
}

}  // namespace pagerprog
