// "Let pending window events run" on the command line, where there are none: the link
// waits a little instead, so that its polling loops do not spin a core. On a fake clock
// nothing waits, so a simulated run costs no real time.
#pragma once

#include <chrono>
#include <thread>

#include "link/host.h"

namespace pagerprog::cli {

class CliEventPump final : public EventPump {
  public:
    explicit CliEventPump(bool real_time) : real_time_(real_time) {}
    void pump() override {
        if (real_time_)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

  private:
    bool real_time_;
};

}  // namespace pagerprog::cli
