// Words for the user beside the programmer's "not responding" messages: why the link
// could not reach the hardware at all (a device the user may not open, no port there,
// a port another program holds), as the link's backend found it; and beside a
// transfer's time-out message when the transfer could not take the port.
#pragma once

#include <string>
#include <string_view>

namespace pagerprog {
class ProgrammerLink;
}

namespace pagerprog::ui {

// The link's access problem when `message` is "The Board is not responding!" or
// "The Programmed Board is not responding!"; its transfer problem when `message` is
// "Write error!", "Read error!", "Success signal error!" or "Reset signal error!";
// empty for every other message and when the link knows of no problem.
std::string access_explanation(std::string_view message, const ProgrammerLink& link);

}  // namespace pagerprog::ui
