#include "ui/access_explanation.h"

#include "image/messages.h"
#include "link/programmer_link.h"

namespace pagerprog::ui {

std::string access_explanation(std::string_view message, const ProgrammerLink& link) {
    if (message == msg::kBoardNotResponding || message == msg::kUsbBoardNotResponding) {
        return link.access_problem();
    }
    // The messages of a transfer that could not take the port.
    for (const std::string_view transfer :
         {msg::kWriteError, msg::kReadError, msg::kSuccessSignalError, msg::kResetSignalError}) {
        if (message == transfer) {
            return link.transfer_problem();
        }
    }
    return {};
}

}  // namespace pagerprog::ui
