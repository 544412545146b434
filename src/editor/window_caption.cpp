/*
 * Builds the main window's caption from the link kind and the title, and puts a file name in
 * brackets, keeping the text before the first '['.
 */
#include "editor/window_caption.h"

#include "image/messages.h"

namespace pagerprog {

std::string startup_caption(LinkKind kind) {
    std::string caption(kind == LinkKind::Usb ? msg::kCaptionUsb : msg::kCaptionLpt);
    caption += msg::kVersionTitle;
    return caption;
}

std::string caption_with_file(std::string_view caption, std::string_view file) {
    std::string out;
    const std::size_t bracket = caption.find('[');
    if (bracket != std::string_view::npos) {
        // bracket + 1 keeps the '[' itself: "T [a]" with "b" gives "T [" + "b" + "]" = "T [b]".
        out = caption.substr(0, bracket + 1);
    } else {
        out = caption;
        out += msg::kCaptionFileOpen;
    }
    out += file;
    out += "]";
    return out;
}

}  // namespace pagerprog
