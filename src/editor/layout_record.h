// The layout record a control's tag carries after the window has loaded:
// ",#left#top#width#height#fontsize#" appended to the tag (which may hold a field
// descriptor or be empty). The resize reads it back to place the control.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/control.h"

namespace pagerprog {

struct LayoutRecord {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double font_size = 0;
};

// The text appended to a tag. Each step needs properties the control may lack: ",#"
// always; the four positions (each followed by "#") only with a design position; the
// font size (followed by "#") only for a control with a font.
std::string layout_record_text(const std::optional<Geometry>& design, double font_size);

// A number in its ordinary decimal text form: "9", "8.25", "-12".
std::string decimal_text(double value);

// Reads the record from a tag the way the resize does: from just after the first "#",
// five times the text up to the next "#" converted by its leading number (0 when none);
// a field without a further "#" counts 0. A tag without any "#" gives nothing.
std::optional<LayoutRecord> parse_layout_record(std::string_view tag);

}  // namespace pagerprog
