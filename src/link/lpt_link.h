// The parallel-port programmer link: programmer detection, the bit-level signals and
// their timing, and the image transfers built on them. It owns the link state
// (LptBase, TransferError, LinkErrorText, ReadBuffer, LoopsPerMs) for the whole run of
// the program.
//
// Everything runs on the caller's thread. The signals wait without letting window
// events run; only wait_ms (the probe's waits) and the wait for a busy port pump events.
// A step sleeps for most of its 0.6 ms where the clock can sleep and busy-waits the rest
// (step_wait.h). While a transfer or closing sequence runs its steps, the thread is
// readied for that (Clock::begin_precise_waits: a finer timer, and a real-time priority
// where the system already allows one); that ends with the sequence, before any message
// is shown, and in a DI wait that lasts longer than 20 ms.
//
// The port is the link's only for an exchange: each probe, each transfer entry (with
// the closing sequence it sends) and each idle write takes it (PortIo::claim) and gives
// it back when it ends, and before any message is shown, so other programs and the
// printer driver can use the port in between. A port another program holds is waited
// for up to 2 seconds; then the probe finds no board there, or the transfer fails with
// its error message, and the backend's problem() names the busy port.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/pager_image.h"
#include "link/clock.h"
#include "link/programmer_link.h"
#include "link/step_wait.h"

namespace pagerprog {

class EventPump;
class Messages;
class PortIo;
class TraceSink;

class LptLink final : public ProgrammerLink {
  public:
    LptLink(PortIo& io, Clock& clock, Messages& messages, EventPump& pump);
    // Gives the port back if an exchange still holds it.
    ~LptLink() override;
    LptLink(const LptLink&) = delete;
    LptLink& operator=(const LptLink&) = delete;

    // ProgrammerLink ---------------------------------------------------------------
    // Measures the delay loop: caltime.
    void prepare() override { caltime(); }
    // The parallel-port branch: find_lpt_port.
    bool detect_programmer() override;
    void WriteSeqential(const PagerImage& image) override { lpt_WriteSeqential(image); }
    void ReadSquential() override { lpt_ReadSquential(); }
    std::span<const std::uint8_t> bytes_read() const override { return ReadBuffer_; }
    void verify(const PagerImage& image) override { lpt_verify(image); }
    // Writes 252 to the data register (nothing while no port has been found).
    void idle() override;
    bool TransferError() const override { return TransferError_; }
    void set_TransferError(bool value) override { TransferError_ = value; }
    std::string access_problem() const override;
    // The backend's problem when the last transfer could not take the port.
    std::string transfer_problem() const override { return transfer_problem_; }

    // Link state -------------------------------------------------------------------
    // Data-register address of the port the board answered on; 0 until a detection
    // succeeds. The status register is at LptBase + 1.
    std::uint16_t LptBase() const { return LptBase_; }
    void set_LptBase(std::uint16_t base) { LptBase_ = base; }
    // The message a DI time-out shows; each sequence and transfer sets it first.
    const std::string& LinkErrorText() const { return LinkErrorText_; }
    // Filled by read_pager: bytes first..last at their own indices, the received
    // checksum at last + 1.
    const std::vector<std::uint8_t>& ReadBuffer() const { return ReadBuffer_; }
    // Calibration-loop passes per millisecond (caltime); used only without a
    // high-resolution counter. With one, the counter alone decides when a step ends.
    std::int32_t LoopsPerMs() const { return LoopsPerMs_; }
    void set_LoopsPerMs(std::int32_t loops) { LoopsPerMs_ = loops; }
    // Image index of the first difference the last lpt_verify found; nothing when it
    // found none (or did not get to compare).
    std::optional<int> first_mismatch() const { return first_mismatch_; }

    // Timing of the steps -----------------------------------------------------------
    // Whether a transfer asks for a real-time priority where the system allows one
    // (default: it does).
    void set_raise_priority(bool raise) { raise_priority_ = raise; }
    // Receives one line after each transfer or closing sequence: how its steps were
    // timed (sleeping, busy-waiting or the calibrated loop), the thread's priority, and
    // the wake-ups; null: none.
    void set_timing_log(std::function<void(std::string_view)> log) override {
        timing_log_ = std::move(log);
    }
    // The steps' sleeping and its learned margin.
    const StepWait& step_wait() const { return step_wait_; }

    // Records every data-register write, every register read whose value is used and
    // a marker per signal and transfer; null stops tracing. The trace's time starts now.
    void set_trace(TraceSink* trace);

    // Detection --------------------------------------------------------------------
    // The addresses find_lpt_port probes, in order: 888, 632, 956 unless set (the one
    // port given with --parport).
    const std::vector<std::uint16_t>& bases() const { return bases_; }
    void set_bases(std::span<const std::uint16_t> bases);
    // Probes the bases in order and takes the first that answers; shows "The Board is
    // not responding!" when none does (LptBase keeps its value).
    bool find_lpt_port();
    // Toggles D1 with 50 ms waits, then the board is present when DI = 1; leaves 252.
    // A port that stays busy for 2 seconds counts as having no board (untouched).
    bool probe_lpt_port(std::uint16_t base);

    // Signals ----------------------------------------------------------------------
    // Start handshake; false (after the time-out message) when the board did not
    // follow it. While no port has been found it first runs detection, so that no
    // exchange ever addresses I/O port 0. It takes the port for the exchange: a port
    // that stays busy for 2 seconds fails it with LinkErrorText, untouched. (Called on
    // its own, outside the transfers and closing sequences, the port stays taken until
    // the next of those ends.)
    bool start_signal();
    void write_command();
    void read_command();
    void success_signal();
    void reset_signal();
    // Sends one byte, most significant bit first: 16 steps.
    void write_data(std::uint8_t value);
    // Receives one byte, most significant bit first: 16 steps and 8 samples of DI.
    std::uint8_t receive_byte();
    // Waits up to 3000 ms for DI to reach `level` (1, or 0 for anything else), without
    // letting window events run. On giving up: 252, LinkErrorText shown, TransferError.
    bool wait_DI(std::uint8_t level);
    // One step delay: more than 0.6 ms on the high-resolution counter (slept for the
    // most part where the clock can sleep, busy-waited to the end), or cal_delay when
    // there is no counter.
    void delay();
    // Measures LoopsPerMs over 200 ms. Only cal_delay uses it.
    void caltime();
    // About 1 ms by counting LoopsPerMs + 1 passes of the calibration loop; the step
    // delay without a high-resolution counter.
    void cal_delay();
    // Waits at least `ms` milliseconds, letting window events run.
    void wait_ms(std::uint32_t ms);

    // Transfers --------------------------------------------------------------------
    // Writes image[first..last] to the pager. A range the frame cannot carry (outside
    // the image, odd length) is refused: TransferError, no port access.
    void write_pager(const PagerImage& image, int first, int last);
    // Reads the pager's bytes first..last into ReadBuffer and checks the checksum.
    // A range the frame cannot carry is refused like write_pager's.
    void read_pager(int first, int last);
    // Whole image into ReadBuffer, then the success sequence and "Read Success!".
    void lpt_ReadSquential();
    // Reads the whole image and compares it with `image`: reset sequence and
    // "Verify Error!" at the first difference, the success sequence otherwise.
    void lpt_verify(const PagerImage& image);
    // Detect, write the whole image, verify, "Write Success!".
    void lpt_WriteSeqential(const PagerImage& image);

  private:
    class ExchangeScope;
    class StepTimingScope;

    // Takes the port at `base` for the exchange under way (giving back another one it
    // holds); with `wait`, waits up to 2 seconds while another program holds it.
    bool take_port(std::uint16_t base, bool wait);
    void release_port();
    void out(std::uint16_t port, std::uint8_t value);
    std::uint8_t in(std::uint16_t port);
    void send(std::span<const std::uint8_t> values);
    bool send_frame_header(int first, int last);
    void mark(std::string_view what);
    std::int64_t trace_ns();
    bool ensure_port();
    void show(std::string_view text, bool warning);
    void begin_precise_waits();
    void end_precise_waits();
    // The timing log's line for the steps since the last one, if there were any.
    void report_step_timing();
    std::uint16_t status_port() const;

    PortIo& io_;
    Clock& clock_;
    Messages& messages_;
    EventPump& pump_;

    std::uint16_t LptBase_ = 0;
    bool TransferError_ = false;
    std::string LinkErrorText_;
    std::vector<std::uint8_t> ReadBuffer_;
    std::int32_t LoopsPerMs_ = 0;
    std::optional<int> first_mismatch_;
    std::vector<std::uint16_t> bases_;

    std::uint16_t claimed_base_ = 0;  // the port taken for the exchange under way
    int exchange_depth_ = 0;          // nested exchange scopes open
    std::string transfer_problem_;

    StepWait step_wait_;
    bool raise_priority_ = true;
    int step_timing_depth_ = 0;     // transfers and closing sequences under way
    std::string step_timing_name_;  // the outermost of them
    bool precise_waits_ = false;    // the thread is readied for the steps
    bool steps_timed_ = false;      // steps ran since the last report
    PreciseWaits precise_;          // how
    std::function<void(std::string_view)> timing_log_;

    TraceSink* trace_ = nullptr;
    std::int64_t trace_start_counter_ = 0;
    std::uint32_t trace_start_ms_ = 0;
};

}  // namespace pagerprog
