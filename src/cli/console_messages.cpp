/*
 * Writes each message to the error stream and keeps it, so a command can ask what was shown after
 * a given count().
 */
#include "cli/console_messages.h"

namespace pagerprog::cli {

MessageAnswer ConsoleMessages::show(std::string_view text, MessageIcon icon,
                                    MessageButtons buttons) {
    shown_.push_back({std::string(text), icon});
    err_ << text << '\n';
    err_.flush();
    // Yes/No questions answer No; any other buttons answer Ok.
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

std::vector<std::string> ConsoleMessages::texts_since(std::size_t first) const {
    std::vector<std::string> texts;
    for (std::size_t i = first; i < shown_.size(); ++i)
        texts.push_back(shown_[i].text);
    return texts;
}

// A first at or past the end finds nothing.
bool ConsoleMessages::warning_since(std::size_t first) const {
    for (std::size_t i = first; i < shown_.size(); ++i) {
        if (shown_[i].icon == MessageIcon::Warning)
            return true;
    }
    return false;
}

}  // namespace pagerprog::cli
