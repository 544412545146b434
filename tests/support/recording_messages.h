// Message boxes for tests: every message is recorded with its icon and buttons, and a
// Yes/No question takes the next answer of a script.
#pragma once

#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "link/host.h"

namespace pagerprog::test {

struct ShownMessage {
    std::string text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
};

// How GoogleTest prints a message in a failed expectation.
inline void PrintTo(const ShownMessage& message, std::ostream* out) {
    static constexpr const char* kIcons[] = {"no icon", "warning", "information"};
    *out << '"' << message.text << "\" (" << kIcons[static_cast<int>(message.icon)]
         << (message.buttons == MessageButtons::YesNo ? ", Yes/No)" : ")");
}

class RecordingMessages : public Messages {
  public:
    MessageAnswer show(std::string_view text, MessageIcon icon, MessageButtons buttons) override {
        shown.push_back({std::string(text), icon, buttons});
        if (buttons != MessageButtons::YesNo) {
            return MessageAnswer::Ok;
        }
        if (answers.empty()) {
            return unanswered;
        }
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // The texts shown, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const ShownMessage& message : shown) {
            out.push_back(message.text);
        }
        return out;
    }

    std::vector<ShownMessage> shown;
    std::deque<MessageAnswer> answers;             // for Yes/No questions, in turn
    MessageAnswer unanswered = MessageAnswer::No;  // once `answers` has run out
};

}  // namespace pagerprog::test
