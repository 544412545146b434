/*
 * Builds "base(index)", the reverse of `parse_control_name` for array members.
 */
#include "editor/control_name.h"

namespace pagerprog {

std::string member_name(std::string_view base, int index) {
    std::string out(base);
    out += "(" + std::to_string(index) + ")";
    return out;
}

}  // namespace pagerprog
