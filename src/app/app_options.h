// The programs' command-line options, as Qt's parser reads them, and the same options
// as the link-stack builder takes them (setup/link_options.h checks them).
#pragma once

#include <QString>
#include <QStringList>

#include "editor/link_kind.h"
#include "setup/link_options.h"

namespace pagerprog::app {

struct AppOptions {
    bool simulate = false;  // run against the simulated programmer board and pager
    QString port_io;        // parallel-port access backend, as given ("" = the default)
    QString parport;        // the one parallel-port device to use ("" = the legacy addresses)
    QString trace_file;     // file that receives a trace of the link traffic ("" = none)
    QString serial_port;    // USB: the board's serial device, "PATH" or "PATH=COMn"
    bool verbose = false;   // say on standard error how the link timed each transfer's steps
    QString table_file;     // FILE: the table file to open once the window has started
};

struct ParsedOptions {
    AppOptions options;
    bool ok = true;         // false: `message` says what is wrong
    bool exit_now = false;  // --help or --version was given: `message` holds the text
    QString message;
};

// Parses `arguments` (the program name first, as QCoreApplication::arguments gives it).
// `kind` only shapes the help text.
ParsedOptions parse_app_options(const QStringList& arguments, LinkKind kind);

// The options of the program built for `kind`, for the link-stack builder.
setup::LinkOptions link_options(const AppOptions& options, LinkKind kind);

}  // namespace pagerprog::app
