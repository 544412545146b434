// Test doubles for the hosts of the editor model: message boxes are recorded and answered
// from a script, file dialogs return prepared names.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/host.h"
#include "link/host.h"

namespace pagerprog::ui::test {

struct ShownMessage {
    std::string text;
    MessageIcon icon;
    MessageButtons buttons;
};

class RecordingMessages final : public Messages {
  public:
    MessageAnswer show(std::string_view text, MessageIcon icon, MessageButtons buttons) override {
        shown.push_back({std::string(text), icon, buttons});
        if (forward_to != nullptr) {
            forward_to->show(text, icon, buttons);
        }
        if (buttons == MessageButtons::YesNo) {
            return MessageAnswer::Yes;
        }
        return MessageAnswer::Ok;
    }
    std::vector<ShownMessage> shown;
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
