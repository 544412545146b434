// What a text box's encoder tells its window to do next.
#pragma once

#include <string_view>

namespace pagerprog {

struct EditResult {
    // The image took the text. When false the image is exactly as it was.
    bool stored = false;
    // Message to show with the warning icon and an OK button; empty when none.
    std::string_view warning;
    // Show the stored value again with the box's decoder (read_capcode, read_logo, ...).
    bool redisplay = false;
    // Send the keyboard focus back to the box.
    bool keep_focus = false;

    bool warned() const { return !warning.empty(); }

    // The text was empty (or otherwise ignored): nothing stored, nothing shown.
    static constexpr EditResult nothing() { return {}; }
    static constexpr EditResult store(bool then_redisplay) {
        return {true, {}, then_redisplay, false};
    }
    // A refusal always shows the stored value again.
    static constexpr EditResult refuse(std::string_view message, bool focus_back) {
        return {false, message, true, focus_back};
    }
};

}  // namespace pagerprog
