// The programming runs of the USB program, kept out of the way of the connection
// polling: a discovery that a tick of Timer1 starts lets window events run while it waits
// for each port, so a Pager command could be picked in the middle of it (the menu is
// enabled when the start-up discovery found nothing). Such a command would open the port
// that the discovery is probing; it is ignored instead, as a command picked while a
// transfer runs is.
#pragma once

#include "editor/window_host.h"

namespace pagerprog {
class UsbLink;
}

namespace pagerprog::app {

class PollSafeRuns final : public ProgrammingRuns {
  public:
    // Both must outlive this object.
    PollSafeRuns(ProgrammingRuns& runs, UsbLink& link) : runs_(runs), link_(link) {}

    void prepare() override { runs_.prepare(); }
    bool detect_programmer() override { return runs_.detect_programmer(); }
    // Ignored while the link is busy with a discovery or a transfer.
    void run(PagerCommand command) override;

  private:
    ProgrammingRuns& runs_;
    UsbLink& link_;
};

}  // namespace pagerprog::app
