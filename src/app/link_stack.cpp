#include "app/link_stack.h"

#include "registry/serial_port_map.h"
#include "serial/qt_serial_lib.h"

namespace pagerprog::app {

setup::LinkStack::Result build_link_stack(LinkKind kind, const AppOptions& options,
                                          Messages& messages, EventPump& pump,
                                          setup::LinkStackSettings settings) {
    if (!settings.serial_lib) {
        settings.serial_lib = [](SerialPortMap& map) -> std::unique_ptr<SerialLib> {
            return std::make_unique<QtSerialLib>(map);
        };
    }
    return setup::LinkStack::build(link_options(options, kind), messages, pump, settings);
}

}  // namespace pagerprog::app
