// The link stack of pagerprog and pagerprog-usb: their command-line options handed to the
// builder every program uses (setup/link_stack.h), with the machine's serial ports reached
// through Qt's serial port.
#pragma once

#include "app/app_options.h"
#include "editor/link_kind.h"
#include "setup/link_stack.h"

namespace pagerprog::app {

// `messages` and `pump` must outlive the stack. `settings` are the tests' changes; the
// serial library is Qt's unless they give another.
setup::LinkStack::Result build_link_stack(LinkKind kind, const AppOptions& options,
                                          Messages& messages, EventPump& pump,
                                          setup::LinkStackSettings settings = {});

}  // namespace pagerprog::app
