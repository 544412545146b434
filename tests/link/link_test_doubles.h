// Recording stand-ins for the link's collaborators, beside the shared message boxes,
// event pump and link observer of tests/support: a port that remembers every access
// (with the fake clock's time) before passing it on, and the two speeds of the
// simulated board the link's tests run at.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "link/fake_clock.h"
#include "link/host.h"
#include "link/link_observer.h"
#include "link/port_io.h"
#include "link/simulated_lpt_board.h"
#include "support/counting_pump.h"
#include "support/recording_messages.h"
#include "support/recording_observer.h"

namespace pagerprog::test {

// The simulated board at the speed of a test: ideal (it answers before the next status
// read) or as slow as a real board, so that a host sampling DI too early fails.
struct BoardSpeed {
    const char* name;
    SimulatedLptTiming timing;
};
inline const BoardSpeed kIdealBoard{"Ideal", {}};
inline const BoardSpeed kRealisticBoard{"Realistic", kRealisticLptTiming};
inline const BoardSpeed kBoardSpeeds[] = {kIdealBoard, kRealisticBoard};
// How GoogleTest names the speed in its messages.
inline void PrintTo(const BoardSpeed& speed, std::ostream* out) {
    *out << speed.name;
}

// The message boxes the link shows: a text with its icon and an OK button.
inline ShownMessage warning(std::string_view text) {
    return {std::string(text), MessageIcon::Warning};
}
inline ShownMessage information(std::string_view text) {
    return {std::string(text), MessageIcon::Information};
}

struct PortAccess {
    bool write;
    std::uint16_t port;
    std::uint8_t value;
    std::int64_t ns;  // the fake clock's time, when one is given
};

class RecordingPortIo final : public PortIo {
  public:
    explicit RecordingPortIo(PortIo& inner, const FakeClock* clock = nullptr)
        : inner_(inner), clock_(clock) {}

    std::uint8_t Inp32(std::uint16_t port) override {
        const std::uint8_t value = inner_.Inp32(port);
        accesses.push_back({false, port, value, now()});
        return value;
    }
    void Out32(std::uint16_t port, std::uint8_t value) override {
        inner_.Out32(port, value);
        accesses.push_back({true, port, value, now()});
    }
    bool claim(std::uint16_t base) override { return inner_.claim(base); }
    void release(std::uint16_t base) override { inner_.release(base); }

    std::vector<std::uint8_t> writes_to(std::uint16_t port) const {
        std::vector<std::uint8_t> values;
        for (const auto& access : accesses) {
            if (access.write && access.port == port) {
                values.push_back(access.value);
            }
        }
        return values;
    }
    bool touched(std::uint16_t port) const {
        for (const auto& access : accesses) {
            if (access.port == port) {
                return true;
            }
        }
        return false;
    }
    int reads_of(std::uint16_t port) const {
        int count = 0;
        for (const auto& access : accesses) {
            count += !access.write && access.port == port ? 1 : 0;
        }
        return count;
    }

    std::vector<PortAccess> accesses;

  private:
    std::int64_t now() const { return clock_ != nullptr ? clock_->elapsed_ns() : 0; }

    PortIo& inner_;
    const FakeClock* clock_;
};

// A port with nothing behind it but a latch, whose status reads come from a script
// (then 0xFF once the script has run out).
class ScriptedPortIo final : public PortIo {
  public:
    std::uint8_t Inp32(std::uint16_t port) override {
        if (port == status_port && !status.empty()) {
            const std::uint8_t value = status.front();
            status.pop_front();
            return value;
        }
        return port == status_port ? 0xFF : latch;
    }
    void Out32(std::uint16_t, std::uint8_t value) override { latch = value; }

    std::uint16_t status_port = 889;
    std::deque<std::uint8_t> status;
    std::uint8_t latch = 0;
};

}  // namespace pagerprog::test
