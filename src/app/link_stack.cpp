/*
 * Fills in Qt's serial library when the caller's settings leave none, then builds the stack from
 * the command-line options converted for this link kind.
 */
#include "app/link_stack.h"

#include "serial/qt_serial_lib.h"

namespace pagerprog::app {

setup::LinkStack::Result build_link_stack(LinkKind kind, const AppOptions& options,
                                          Messages& messages, EventPump& pump,
                                          setup::LinkStackSettings settings) {
    if (!settings.serial_lib) {
        settings.serial_lib = make_qt_serial_lib;
    }
    return setup::LinkStack::build(link_options(options, kind), messages, pump, settings);
}

}  // namespace pagerprog::app
