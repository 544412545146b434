// Message boxes on a terminal: every message the core shows is written to the error
// stream, exactly as its text reads, one line each, the moment it is shown. The texts
// are also kept, so a command can tell whether a warning came up and what it said.
// A Yes/No question is answered No: the command line never overwrites on a question.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "link/host.h"

namespace pagerprog::cli {

class ConsoleMessages final : public Messages {
  public:
    explicit ConsoleMessages(std::ostream& err) : err_(err) {}

    MessageAnswer show(std::string_view text, MessageIcon icon,
                       MessageButtons buttons = MessageButtons::Ok) override;

    struct Shown {
        std::string text;
        MessageIcon icon;
    };
    const std::vector<Shown>& shown() const { return shown_; }
    // How many messages have been shown so far; with texts_since, what a step showed.
    std::size_t count() const { return shown_.size(); }
    std::vector<std::string> texts_since(std::size_t first) const;
    bool warning_since(std::size_t first) const;

  private:
    std::ostream& err_;
    std::vector<Shown> shown_;
};

}  // namespace pagerprog::cli
