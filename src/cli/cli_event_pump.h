// "Let pending window events run" on the command line, where there are none: the link
// waits a little instead, so that its polling loops do not spin a core. On a fake clock
// nothing waits, so a simulated run costs no real time. A link whose every wait blocks in
// its own port (the USB link on a real serial port) needs no pause here: it would only hold
// up the steps that let events run between progress updates.
#pragma once

#include <chrono>
#include <thread>

#include "link/host.h"

namespace pagerprog::cli {

class CliEventPump final : public EventPump {
  public:
    explicit CliEventPump(bool real_time) : real_time_(real_time) {}
    void pump() override {
        if (real_time_ && !link_blocks_)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The link's waits block in the port itself, so the pump need not pause.
    void set_link_blocks(bool blocks) { link_blocks_ = blocks; }

  private:
    bool real_time_;
    bool link_blocks_ = false;
};

}  // namespace pagerprog::cli
