// The main window's caption: the program's title by link kind, then the current table
// file in brackets.
#pragma once

#include <string>
#include <string_view>

#include "editor/link_kind.h"

namespace pagerprog {

// "Kestrawnix Veltrano_NB V5.03" or "Kestrawnix USB Veltrano_NB V5.03".
std::string startup_caption(LinkKind kind);

// Puts a file name into a caption: when the caption holds a "[", everything after the
// first "[" is replaced by `file` and "]"; otherwise " - [" + `file` + "]" is appended.
std::string caption_with_file(std::string_view caption, std::string_view file);

}  // namespace pagerprog
