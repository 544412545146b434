/*
 * Appends every shown message to the log before any forwarding, and since() copies only the
 * entries past a remembered count.
 */
#include "editor/message_log.h"

namespace pagerprog {

MessageAnswer MessageLog::show(std::string_view text, MessageIcon icon, MessageButtons buttons) {
    entries_.push_back({std::string(text), icon, buttons});
    if (forward_ != nullptr)
        return forward_->show(text, icon, buttons);
    // With no forward target, a Yes/No box answers No and every other box answers Ok.
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

std::vector<LoggedMessage> MessageLog::since(std::size_t count) const {
    if (count >= entries_.size())
        return {};
    return {entries_.begin() + static_cast<std::ptrdiff_t>(count), entries_.end()};
}

}  // namespace pagerprog
