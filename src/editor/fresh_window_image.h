// The image a freshly started main window holds: the start-up image with the frequency
// of the start-up range encoded into it, as Form_Load leaves it when no "default.tbl"
// lies beside the program. A virtual pager holds it when nothing else is said.
#pragma once

#include "image/pager_image.h"

namespace pagerprog {

PagerImage fresh_window_image();

}  // namespace pagerprog
