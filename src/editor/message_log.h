// Message boxes as a record: every message shown is kept in order and, when a further
// Messages is given, shown there as well. The command line collects a run's messages
// with it; without a further Messages a question is answered No.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "link/host.h"

namespace pagerprog {

struct LoggedMessage {
    std::string text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    friend bool operator==(const LoggedMessage&, const LoggedMessage&) = default;
};

class MessageLog final : public Messages {
  public:
    explicit MessageLog(Messages* forward = nullptr) : forward_(forward) {}

    MessageAnswer show(std::string_view text, MessageIcon icon,
                       MessageButtons buttons = MessageButtons::Ok) override;

    const std::vector<LoggedMessage>& entries() const { return entries_; }
    // The messages shown since the log held `count` entries.
    std::vector<LoggedMessage> since(std::size_t count) const;
    void clear() { entries_.clear(); }

  private:
    Messages* forward_;
    std::vector<LoggedMessage> entries_;
};

}  // namespace pagerprog
