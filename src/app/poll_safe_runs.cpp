/*
 * Forwards a command to the wrapped runs only while the USB link is idle.
 */
#include "app/poll_safe_runs.h"

#include "link/usb_link.h"

namespace pagerprog::app {

void PollSafeRuns::run(PagerCommand command) {
    if (link_.busy()) {
        return;
    }
    runs_.run(command);
}

}  // namespace pagerprog::app
