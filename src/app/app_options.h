// The programs' command-line options.
#pragma once

#include <QString>
#include <QStringList>

namespace pagerprog::app {

struct AppOptions {
    bool simulate = false;  // run against the simulated programmer board and pager
    QString port_io;        // parallel-port access backend, as given ("" = the default)
    QString parport;        // the one parallel-port device to use ("" = the legacy addresses)
    QString trace_file;     // file that receives a trace of the link traffic ("" = none)
    QString serial_port;    // USB: a further serial device to search, "PATH" or "PATH=COMn"
    QString table_file;     // FILE: the table file to open once the window has started
};

struct ParsedOptions {
    AppOptions options;
    bool ok = true;         // false: `message` says what is wrong
    bool exit_now = false;  // --help or --version was given: `message` holds the text
    QString message;
};

// Parses `arguments` (the program name first, as QCoreApplication::arguments gives it).
// `link_kind` ("LPT" or "USB") only shapes the help text.
ParsedOptions parse_app_options(const QStringList& arguments, const QString& link_kind);

}  // namespace pagerprog::app
