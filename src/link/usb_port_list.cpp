/*
 * Parses a port number from a serial-port map entry, refusing any text that is not a plain decimal
 * in range.
 */
#include "link/usb_port_list.h"

#include <limits>

namespace pagerprog {

std::optional<std::int16_t> com_port_number(std::string_view entry) {
    if (entry.size() <= 3) {
        return std::nullopt;
    }
    const std::string_view digits = entry.substr(3);
    // Capping at five digits keeps value at most 99999, so the int cannot overflow.
    if (digits.size() > 5) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
}

}  // namespace pagerprog
