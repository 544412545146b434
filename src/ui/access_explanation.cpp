#include "ui/access_explanation.h"

#include "image/messages.h"
#include "link/programmer_link.h"

namespace pagerprog::ui {

std::string access_explanation(std::string_view message, const ProgrammerLink& link) {
    if (message != msg::kBoardNotResponding && message != msg::kUsbBoardNotResponding) {
        return {};
    }
    return link.access_problem();
}

}  // namespace pagerprog::ui
