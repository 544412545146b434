/*
 * Simulates the programmer board behind a parallel port: the host's register writes and reads
 * drive a phase state machine that answers on the DI status bit. Each status read and data write
 * first takes the time from the clock and calls update, which applies the time-driven steps
 * (finishing a store, the watchdog, the level-based start) and then shows every DI change that is
 * due. D0 edges from Out32 go to on_falling_edge and on_rising_edge, which collect bits most
 * significant first into shift_ and plan DI changes through drive_di, delayed by the timing's
 * react_ns. Faults are applied last, when the status byte is built.
 */
#include "link/simulated_lpt_board.h"

#include <iterator>

#include "link/clock.h"
#include "link/lpt_signals.h"

namespace pagerprog {

namespace {

// Status register bits other than DI, as an idle port shows them.
constexpr std::uint8_t kStatusOtherBits = 0x77;
// Reads of an address where no port answers.
constexpr std::uint8_t kNoPort = 0xFF;

// Bits arrive first-sampled-first into the top of shift_, so the read sequence 1,1,0 gives 0b110.
constexpr unsigned kCommandWrite = 0b001;
constexpr unsigned kCommandRead = 0b110;
constexpr unsigned kCommandSuccess = 0b101;
constexpr unsigned kCommandReset = 0b000;

// A code outside these four is Unknown, which is not framed and so waits for one trailing bit like
// success and reset.
BoardCommand decode_command(unsigned bits) {
    switch (bits) {
        case kCommandWrite:
            return BoardCommand::Write;
        case kCommandRead:
            return BoardCommand::Read;
        case kCommandSuccess:
            return BoardCommand::Success;
        case kCommandReset:
            return BoardCommand::Reset;
        default:
            return BoardCommand::Unknown;
    }
}

}  // namespace

SimulatedLptBoard::SimulatedLptBoard(Clock& clock, std::uint16_t base)
    : clock_(clock), base_(base) {
    // The watchdog measures from construction until the first change of the data register.
    pager_.fill(0xFF);
    last_change_ns_ = now_ns();
}

// Restarts the byte count for stop_after_bytes and clears the stop, so a stopped board answers
// again.
void SimulatedLptBoard::set_faults(const SimulatedLptFaults& faults) {
    faults_ = faults;
    bytes_moved_ = 0;
    stop_pending_ = false;
    stopped_ = false;
}

bool SimulatedLptBoard::dead() const {
    return faults_.absent || stopped_;
}

// Splits the count into whole seconds and a remainder so count * 1e9 cannot overflow: at 10 MHz a
// count of 25,000,000 gives 2 * 1e9 + 5,000,000 * 1e9 / 1e7 = 2,500,000,000 ns.
std::int64_t SimulatedLptBoard::now_ns() {
    const std::int64_t freq = clock_.counter_frequency();
    if (freq > 0) {
        const std::int64_t count = clock_.counter();
        return count / freq * 1'000'000'000 + (count % freq) * 1'000'000'000 / freq;
    }
    // Without a counter, the time is built by adding each millisecond difference since the
    // previous reading.
    const std::uint32_t ms = clock_.milliseconds();
    ms_time_ns_ += std::int64_t{elapsed_ms(last_ms_, ms)} * 1'000'000;
    last_ms_ = ms;
    return ms_time_ns_;
}

bool SimulatedLptBoard::driven_di() const {
    return di_changes_.empty() ? di_ : di_changes_.back().level;
}

// Planning only a real change keeps repeated calls, such as update's on every access while
// waiting, from growing the queue.
void SimulatedLptBoard::drive_di(bool level, std::int64_t now) {
    if (driven_di() != level) {
        drive_di_at(level, now + timing_.react_ns);
    }
}

// Scans from the end and inserts after every change due at the same time or earlier, so the queue
// stays in time order and equal times keep their order of planning.
void SimulatedLptBoard::drive_di_at(bool level, std::int64_t at_ns) {
    auto it = di_changes_.end();
    while (it != di_changes_.begin() && std::prev(it)->at_ns > at_ns) {
        --it;
    }
    di_changes_.insert(it, {at_ns, level});
}

std::uint8_t SimulatedLptBoard::Inp32(std::uint16_t port) {
    // The data register is read back without update, so such reads move neither time nor DI.
    if (port == base_) {
        return data_;
    }
    if (port != static_cast<std::uint16_t>(base_ + lpt::kStatusOffset)) {
        return kNoPort;
    }
    update(now_ns());
    bool di = di_;
    // With pulse_ns 0 the pulse lives only in this read: it returns DI 0 and leaves DI 1 for the
    // next.
    if (pulse_pending_ && !di_) {
        // A one-read start pulse: this read sees it, later reads see DI = 1.
        pulse_pending_ = false;
        di_ = true;
    } else if (phase_ == Phase::Ended) {
        // DI has been held for this read; now the board waits for a start.
        phase_ = Phase::Waiting;
    }
    if (dead()) {
        di = false;
    }
    // A stuck DI wins even over a dead board.
    if (faults_.di_stuck) {
        di = *faults_.di_stuck;
    }
    // The DI bit is inverted in the register: it is set when DI is 0.
    return static_cast<std::uint8_t>(kStatusOtherBits | (di ? 0 : lpt::kStatusDi));
}

void SimulatedLptBoard::Out32(std::uint16_t port, std::uint8_t value) {
    if (port != base_) {
        return;
    }
    const std::int64_t now = now_ns();
    update(now);
    const std::uint8_t old_value = data_;
    data_ = value;
    if (value != old_value) {
        last_change_ns_ = now;
    }
    // A dead board still records the data register, for data_register() and the watchdog, but
    // follows no edges.
    if (dead()) {
        return;
    }
    const bool was_high = (old_value & lpt::kD0) != 0;
    const bool high = (value & lpt::kD0) != 0;
    // The first D0 edge after the last allowed byte kills the board before that edge is handled.
    if (was_high != high && stop_pending_) {
        stopped_ = true;
        return;
    }
    if (was_high && !high) {
        on_falling_edge((value & lpt::kD1) == 0, now);
    } else if (!was_high && high) {
        on_rising_edge(now);
    }
    // The level-based start: after the watchdog or an ended exchange, a D0 already high starts at
    // once.
    if (phase_ == Phase::Waiting && high) {
        phase_ = Phase::StartHigh;
        drive_di(false, now);
    }
}

// Time-driven changes, applied before each register access; then DI takes every
// planned level that is due.
void SimulatedLptBoard::update(std::int64_t now) {
    if (!dead()) {
        // Only the data bytes are stored, not the checksum, from cell start word * 2: a start word
        // of 3 writes from cell 6; cells past the pager are dropped.
        if (phase_ == Phase::Storing) {
            const std::uint32_t store_ms = faults_.store_ms.value_or(timing_.store_ms);
            const std::int64_t store_end = store_start_ns_ + std::int64_t{store_ms} * 1'000'000;
            if (now >= store_end) {
                const std::size_t start = std::size_t{header_[0]} * 2;
                for (std::size_t j = 0; j + 1 < frame_.size(); ++j) {
                    const std::size_t cell = start + j;
                    const bool keeps_old =
                        faults_.stuck_cell && static_cast<std::size_t>(*faults_.stuck_cell) == cell;
                    if (cell < pager_.size() && !keeps_old) {
                        pager_[cell] = frame_[j];
                    }
                }
                ++stores_;
                // The rise is planned at store_end itself, so an access long after the store still
                // sees DI rise at the right time.
                drive_di_at(true, store_end);
                end_exchange();
            }
        } else {
            if (phase_ != Phase::Waiting &&
                now - last_change_ns_ >= std::int64_t{kWatchdogMs} * 1'000'000) {
                // The host gave up inside an exchange.
                phase_ = Phase::Waiting;
                pulse_pending_ = false;
                ++watchdog_trips_;
            }
            if (phase_ == Phase::Waiting) {
                if ((data_ & lpt::kD0) != 0) {
                    phase_ = Phase::StartHigh;
                    drive_di(false, now);
                } else {
                    drive_di(true, now);
                }
            }
        }
    }
    // Every due change is applied in order, so the last one due sets DI.
    std::size_t due = 0;
    while (due < di_changes_.size() && di_changes_[due].at_ns <= now) {
        di_ = di_changes_[due].level;
        ++due;
    }
    di_changes_.erase(di_changes_.begin(), di_changes_.begin() + static_cast<std::ptrdiff_t>(due));
}

void SimulatedLptBoard::on_falling_edge(bool bit, std::int64_t now) {
    switch (phase_) {
        case Phase::StartHigh:
            phase_ = Phase::StartLow;
            drive_di(true, now);
            break;
        case Phase::Command:
            shift_ = (shift_ << 1) | (bit ? 1U : 0U);
            if (++bit_count_ == 3) {
                command_ = decode_command(shift_);
                commands_.push_back(command_);
                shift_ = 0;
                bit_count_ = 0;
                const bool framed =
                    command_ == BoardCommand::Write || command_ == BoardCommand::Read;
                phase_ = framed ? Phase::Header : Phase::Trailing;
            }
            break;
        case Phase::Trailing:
            end_exchange();
            break;
        case Phase::Header:
            shift_ = (shift_ << 1) | (bit ? 1U : 0U);
            // The first eight bits become the start word, the last eight the word count.
            if (++bit_count_ == 16) {
                header_ = {static_cast<std::uint8_t>(shift_ >> 8),
                           static_cast<std::uint8_t>(shift_ & 0xFF)};
                shift_ = 0;
                bit_count_ = 0;
                phase_ = Phase::AwaitReady;
            }
            break;
        case Phase::WriteData:
            shift_ = (shift_ << 1) | (bit ? 1U : 0U);
            if (++bit_count_ == 8) {
                frame_.push_back(static_cast<std::uint8_t>(shift_));
                shift_ = 0;
                bit_count_ = 0;
                count_byte_moved();
                // The frame is complete with 2 x count bytes plus the checksum: a count of 4
                // closes after 9 bytes.
                if (frame_.size() == std::size_t{header_[1]} * 2 + 1) {
                    phase_ = Phase::AwaitClose;
                }
            }
            break;
        case Phase::ReadData: {
            // Each falling edge puts the next frame bit on DI, most significant bit of each byte
            // first.
            const std::size_t byte = frame_bits_ / 8;
            const unsigned shift = 7U - static_cast<unsigned>(frame_bits_ % 8);
            drive_di(((frame_[byte] >> shift) & 1U) != 0, now);
            ++frame_bits_;
            if (frame_bits_ % 8 == 0) {
                count_byte_moved();
            }
            if (frame_bits_ == frame_.size() * 8) {
                end_exchange();
            }
            break;
        }
        default:
            break;
    }
}

void SimulatedLptBoard::on_rising_edge(std::int64_t now) {
    switch (phase_) {
        case Phase::StartLow:
            // The DI pulse.
            drive_di(false, now);
            // A timed pulse ends on its own pulse_ns after DI dropped; otherwise Inp32 ends it at
            // the first read.
            if (timing_.pulse_ns > 0) {
                drive_di_at(true, now + timing_.react_ns + timing_.pulse_ns);
            } else {
                pulse_pending_ = true;
            }
            phase_ = Phase::Command;
            shift_ = 0;
            bit_count_ = 0;
            break;
        case Phase::AwaitReady:
            drive_di(true, now);
            start_data_phase();
            break;
        case Phase::AwaitClose: {
            unsigned sum = 0;
            for (std::size_t j = 0; j + 1 < frame_.size(); ++j) {
                sum += frame_[j];
            }
            last_checksum_ = frame_.back();
            drive_di(false, now);
            // Only the low eight bits of the byte sum are compared with the checksum byte.
            if ((sum & 0xFF) == frame_.back()) {
                phase_ = Phase::Storing;
                store_start_ns_ = now;
            } else {
                // Nothing is stored and DI stays 0.
                end_exchange();
            }
            break;
        }
        default:
            break;
    }
}

void SimulatedLptBoard::start_data_phase() {
    const std::size_t start = std::size_t{header_[0]} * 2;
    const std::size_t count = std::size_t{header_[1]} * 2;
    frame_.clear();
    frame_bits_ = 0;
    shift_ = 0;
    bit_count_ = 0;
    if (command_ == BoardCommand::Write) {
        phase_ = Phase::WriteData;
        return;
    }
    unsigned sum = 0;
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t cell = start + j;
        // Cells past the pager read as 0xFF and count in the checksum.
        const std::uint8_t byte = cell < pager_.size() ? pager_[cell] : 0xFF;
        frame_.push_back(byte);
        sum += byte;
    }
    if (faults_.wrong_read_checksum) {
        // The fault is added before masking, so a true checksum of 0xFF is sent as 0x00.
        ++sum;
    }
    frame_.push_back(static_cast<std::uint8_t>(sum & 0xFF));
    phase_ = Phase::ReadData;
}

void SimulatedLptBoard::count_byte_moved() {
    ++bytes_moved_;
    if (faults_.stop_after_bytes && bytes_moved_ >= *faults_.stop_after_bytes) {
        // Dead from the next clock edge on, so the byte just moved still counts.
        stop_pending_ = true;
    }
}

// DI is left as planned; Inp32 turns Ended into Waiting at the next status read.
void SimulatedLptBoard::end_exchange() {
    phase_ = Phase::Ended;
    shift_ = 0;
    bit_count_ = 0;
}

}  // namespace pagerprog
