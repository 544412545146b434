// A parallel-port programmer board with a virtual pager, as the host sees it through
// the port's data and status registers. It answers only on its own base; every other
// address reads 0xFF (no port there) and ignores writes.
//
// The board's side of the protocol:
// - Waiting for a start (also after power-up): DI = 1 while D0 is low. The start is
//   level-based: D0 high (just raised or already high) -> DI = 0; D0 low -> DI = 1;
//   D0 high -> a DI pulse (the next status read sees 0, later reads 1).
// - Bits to the board are sampled on D0 falling edges, bit = 1 when D1 is low.
//   Commands: write 0,0,1 and read 1,1,0, each followed by a two-byte header (start
//   word, word count); success 1,0,1 and reset 0,0,0, each followed by one trailing bit.
// - After the header the host raises D0 and the board is ready (DI = 1).
// - Write: 2 x count bytes and a checksum; at the closing D0 rise DI drops to 0 while
//   the pager stores them, then rises to 1. A wrong checksum stores nothing and DI
//   stays 0.
// - Read: 2 x count bytes and their checksum, each bit put on DI at a D0 falling edge.
// - When an exchange ends DI holds for the next status read, then the board waits for
//   a start. Inside an exchange, 50 ms without a change on the data lines send the
//   board back to waiting for a start.
// Time comes from the clock it is given (its high-resolution counter when it has one),
// read on every register access.
//
// Timing: an ideal board (the default) answers at once: DI follows the edge that moves
// it before the next status read, and the start pulse is exactly one status read long.
// A board as slow as a real one (SimulatedLptTiming) moves DI only some microseconds
// after the edge, holds the start pulse for a time, and takes milliseconds to store;
// a host that samples DI too early then reads the level from before the edge.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "image/pager_image.h"
#include "link/port_io.h"

namespace pagerprog {

class Clock;

// Fault switches.
struct SimulatedLptFaults {
    bool absent = false;                      // no board on the port: DI never 1
    std::optional<bool> di_stuck{};           // DI held at this level whatever the board does
    bool wrong_read_checksum = false;         // a read's checksum byte is one too high
    std::optional<int> stuck_cell{};          // a pager byte that keeps its value on a store
    std::optional<int> stop_after_bytes{};    // dead (DI 0) once this many data bytes
                                              // (checksums included) have moved
    std::optional<std::uint32_t> store_ms{};  // a slow store: the pager takes this long
                                              // to store a write, whatever the timing says
};

// How fast the board answers.
struct SimulatedLptTiming {
    // DI changes this long after the host's edge that causes it.
    std::int64_t react_ns = 0;
    // The start handshake's DI pulse lasts this long; 0: exactly one status read.
    std::int64_t pulse_ns = 0;
    // How long the pager takes to store a write (DI 0 meanwhile).
    std::uint32_t store_ms = 2;
};

// A board as slow as a real one: 20 µs to react, a 50 µs start pulse, 5 ms to store.
inline constexpr SimulatedLptTiming kRealisticLptTiming{20'000, 50'000, 5};

enum class BoardCommand { Write, Read, Success, Reset, Unknown };

class SimulatedLptBoard final : public PortIo {
  public:
    static constexpr std::uint32_t kWatchdogMs = 50;

    explicit SimulatedLptBoard(Clock& clock, std::uint16_t base = 888);

    std::uint8_t Inp32(std::uint16_t port) override;
    void Out32(std::uint16_t port, std::uint8_t value) override;

    // Data-register address the board hangs on (888, 632 or 956).
    std::uint16_t base() const { return base_; }
    void set_base(std::uint16_t base) { base_ = base; }

    // The virtual pager's configuration memory.
    const PagerImage& pager() const { return pager_; }
    void set_pager(const PagerImage& memory) { pager_ = memory; }

    // Setting the faults also revives a board that stopped.
    const SimulatedLptFaults& faults() const { return faults_; }
    void set_faults(const SimulatedLptFaults& faults);

    // Ideal (answers at once) until set.
    const SimulatedLptTiming& timing() const { return timing_; }
    void set_timing(const SimulatedLptTiming& timing) { timing_ = timing; }

    // The data register as the machine left it before the program started.
    void set_data_register(std::uint8_t value) { data_ = value; }
    std::uint8_t data_register() const { return data_; }

    // What the board has seen.
    const std::vector<BoardCommand>& commands() const { return commands_; }
    // Start word and word count of the last write or read.
    std::array<std::uint8_t, 2> last_header() const { return header_; }
    // Checksum byte of the last write received.
    std::uint8_t last_checksum() const { return last_checksum_; }
    // Writes the pager completed.
    int stores() const { return stores_; }
    // Exchanges the watchdog ended because the host fell silent.
    int watchdog_trips() const { return watchdog_trips_; }
    bool stopped() const { return stopped_; }
    bool waiting_for_start() const { return phase_ == Phase::Waiting; }

  private:
    enum class Phase {
        Waiting,     // for D0 high
        StartHigh,   // D0 was high, DI 0; for D0 low
        StartLow,    // DI 1; for D0 high, answered by the pulse
        Command,     // three command bits
        Trailing,    // the trailing bit of success, reset and unknown codes
        Header,      // start word and word count
        AwaitReady,  // for the D0 rise after the header
        WriteData,   // data bytes and checksum to the board
        AwaitClose,  // for the closing D0 rise of a write
        Storing,     // DI 0 until the store time has passed
        ReadData,    // data bytes and checksum from the board
        Ended,       // DI holds until the next status read
    };

    // A change of DI that shows from `at_ns` on.
    struct DiChange {
        std::int64_t at_ns;
        bool level;
    };

    std::int64_t now_ns();
    void update(std::int64_t now);
    void on_falling_edge(bool bit, std::int64_t now);
    void on_rising_edge(std::int64_t now);
    // DI moves to `level` in answer to something the host did at `now`.
    void drive_di(bool level, std::int64_t now);
    // DI moves to `level` at `at_ns` exactly.
    void drive_di_at(bool level, std::int64_t at_ns);
    // The level DI is heading for: the last change planned, else the one shown.
    bool driven_di() const;
    void start_data_phase();
    void count_byte_moved();
    void end_exchange();
    bool dead() const;

    Clock& clock_;
    std::uint16_t base_;
    PagerImage pager_{};
    SimulatedLptFaults faults_;
    SimulatedLptTiming timing_;

    std::uint8_t data_ = 0x00;
    Phase phase_ = Phase::Waiting;
    bool di_ = true;                    // the level the host reads now
    std::vector<DiChange> di_changes_;  // planned, in time order
    bool pulse_pending_ = false;        // a one-read pulse: the next read that sees it ends it
    std::int64_t last_change_ns_ = 0;
    std::int64_t store_start_ns_ = 0;
    // Time base when the clock has no counter: milliseconds, unwrapped.
    std::uint32_t last_ms_ = 0;
    std::int64_t ms_time_ns_ = 0;

    BoardCommand command_ = BoardCommand::Unknown;
    unsigned shift_ = 0;  // bits being collected
    int bit_count_ = 0;
    std::array<std::uint8_t, 2> header_{};
    std::vector<std::uint8_t> frame_;  // data bytes of the exchange (+ checksum on reads)
    std::size_t frame_bits_ = 0;       // bits moved in the data phase
    std::uint8_t last_checksum_ = 0;
    int stores_ = 0;
    int watchdog_trips_ = 0;

    std::vector<BoardCommand> commands_;
    int bytes_moved_ = 0;  // since the faults were set, for stop_after_bytes
    bool stop_pending_ = false;
    bool stopped_ = false;
};

}  // namespace pagerprog
