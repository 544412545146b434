// Test doubles for the hosts of the editor model in the GUI's tests: message boxes are
// recorded (and can be shown for real as well), file dialogs return prepared names.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/window_host.h"
#include "link/host.h"
#include "support/recording_messages.h"

namespace pagerprog::ui::test {

using pagerprog::test::ShownMessage;

// The shared recording message boxes, answering Yes to every question.
class RecordingMessages final : public pagerprog::test::RecordingMessages {
  public:
    RecordingMessages() { unanswered = MessageAnswer::Yes; }

    MessageAnswer show(std::string_view text, MessageIcon icon, MessageButtons buttons) override {
        const MessageAnswer answer = pagerprog::test::RecordingMessages::show(text, icon, buttons);
        if (forward_to != nullptr) {
            forward_to->show(text, icon, buttons);
        }
        return answer;
    }

    // Also shows every message through this, as the program does (a QtMessages whose box
    // runner looks at the windows instead of running the box); its answer is not used.
    Messages* forward_to = nullptr;
};

class PreparedFileDialogs final : public FileDialogs {
  public:
    std::optional<std::filesystem::path> open_file(const std::filesystem::path&,
                                                   std::string_view) override {
        return next();
    }
    std::optional<std::filesystem::path> save_file(const std::filesystem::path&,
                                                   std::string_view) override {
        return next();
    }
    std::deque<std::optional<std::filesystem::path>> answers;

  private:
    std::optional<std::filesystem::path> next() {
        if (answers.empty()) {
            return std::nullopt;
        }
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace pagerprog::ui::test
