/*
 * Turns the parsed arguments of read, write and verify into setup::LinkOptions marked as chosen by
 * option. It then adds the test aids from the two environment values and returns whatever
 * setup::link_options_error says about the result.
 */
#include "cli/link_options.h"

namespace pagerprog::cli {

LinkOptionsResult link_options(const Arguments& args,
                               const std::optional<std::string>& fake_clock_variable,
                               const std::optional<std::string>& sim_faults_variable) {
    LinkOptionsResult result;
    setup::LinkOptions& o = result.options;
    o.choice = setup::LinkChoice::ByOption;
    if (const auto link = args.value("--link")) {
        if (*link == "lpt") {
            o.kind = LinkKind::Lpt;
        } else if (*link == "usb") {
            o.kind = LinkKind::Usb;
        } else {
            // An unknown --link value returns at once with ok still false, before any other option
            // is read.
            result.error = "--link takes lpt or usb, not \"" + *link + "\"";
            return result;
        }
    }
    o.port_io = args.value("--port-io");
    o.parport = args.value("--parport");
    o.serial_port = args.value("--serial-port");
    o.trace = args.value("--trace");
    if (const auto simulate = args.value("--simulate")) {
        o.simulate = true;
        // A bare --simulate simulates without a pager file; a non-empty value names that file.
        if (!simulate->empty())
            o.pager_file = *simulate;
    }
    setup::apply_test_environment(o, fake_clock_variable, sim_faults_variable);
    result.error = setup::link_options_error(o);
    // ok follows only from the error text being empty.
    result.ok = result.error.empty();
    return result;
}

}  // namespace pagerprog::cli
