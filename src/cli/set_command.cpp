// pagerctl set FILE NAME=VALUE ...
#include <vector>

#include "cli/commands.h"
#include "cli/control_edit.h"
#include "cli/exit_status.h"
#include "cli/headless_window.h"
#include "image/table_input.h"

namespace pagerprog::cli {

int set_command(const Arguments& parsed, CliIo& io) {
    // The file plus at least one assignment is required, so "set t.tbl" alone is a usage error.
    if (parsed.positional.size() < 2) {
        io.err << "pagerctl set: give a table file and at least one NAME=VALUE "
                  "(pagerctl help set)\n";
        return kExitUsage;
    }
    const std::filesystem::path file = parsed.positional.front();

    // The window is started before the checks because check_edit validates names and values
    // against its controls.
    ConsoleMessages messages(io.err);
    HeadlessWindow window(messages);
    if (!window.ok()) {
        io.err << "pagerctl set: " << window.error() << '\n';
        return kExitFailed;
    }
    window.start();

    // Every assignment is checked before the file is touched.
    std::vector<ControlEdit> edits;
    // Starts at 1 because position 0 is the file.
    for (std::size_t i = 1; i < parsed.positional.size(); ++i) {
        const EditCheck check = check_edit(parsed.positional[i], window.window());
        if (!check.ok) {
            io.err << "pagerctl set: " << check.error << '\n';
            return kExitUsage;
        }
        edits.push_back(check.edit);
    }

    const TableInput input = read_table_input(file);
    if (!input.ok) {
        io.err << "pagerctl set: " << input.error << '\n';
        return kExitUsage;
    }
    if (!window.open(file)) {
        io.err << "pagerctl set: " << file.string() << ": the window could not open it\n";
        return kExitUsage;
    }

    // Edits are applied in command-line order; the first refusal returns before save, so the file
    // keeps its old contents.
    for (const ControlEdit& edit : edits) {
        const EditOutcome outcome = apply_edit(edit, window.window(), messages);
        if (!outcome.ok) {
            if (!outcome.error.empty())
                io.err << "pagerctl set: " << outcome.error << '\n';
            io.err << "pagerctl set: " << edit.name << "=" << edit.value
                   << " was refused; nothing was saved\n";
            return kExitFailed;
        }
    }

    // Saving happens only after every edit has been accepted.
    if (!window.save()) {
        io.err << "pagerctl set: " << file.string() << " was not saved\n";
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace pagerprog::cli
