// Which programmer interface a build drives.
#pragma once

namespace pagerprog {

enum class LinkKind { Lpt, Usb };

}  // namespace pagerprog
