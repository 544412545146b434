/*
 * Declares the programs' command-line options to Qt's parser, reads an argument list into
 * ParsedOptions and turns the resulting AppOptions into the link-stack builder's LinkOptions.
 * parse_app_options settles the outcome in a fixed order: help, then version, then a parse error,
 * then a second positional argument, then an option that was given with an empty value. Only the
 * first problem found is reported. link_options maps each empty string to an absent value, so the
 * builder sees an unused option as not given.
 */
#include "app/app_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <optional>
#include <string>
#include <string_view>

namespace pagerprog::app {

namespace {

// Converts with the view's explicit length, so the text needs no terminating NUL; used for setup's
// fixed error messages.
QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// An option's value; nothing when it was not given.
std::optional<std::string> given(const QString& value) {
    // "" stands for "not given". parse_app_options has already refused an option that was set with
    // an empty value, so an empty string here can only mean the option was absent.
    if (value.isEmpty()) {
        return std::nullopt;
    }
    return value.toStdString();
}

}  // namespace

// `kind` only fills the %1 of the description. The six options and the positional FILE are the
// same for both programs.
ParsedOptions parse_app_options(const QStringList& arguments, LinkKind kind) {
    const std::string_view kind_text = link_kind_text(kind);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Pager programmer (%1 programmer board): edits a pager's configuration, "
                       "keeps it in table files and reads, writes and verifies pagers.")
            .arg(QString::fromLatin1(kind_text.data(), static_cast<qsizetype>(kind_text.size()))));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption simulate(
        QStringLiteral("simulate"),
        QStringLiteral("Use a simulated programmer board with a virtual pager instead of "
                       "the hardware."));
    const QCommandLineOption port_io(
        QStringLiteral("port-io"),
        QStringLiteral("Parallel-port program: how the port is reached. 'ppdev' (default, "
                       "the Linux device /dev/parportN), 'direct' (x86 port I/O, needs root), "
                       "'inpout' (Windows) or 'sim' (the simulated board, as --simulate)."),
        QStringLiteral("backend"));
    const QCommandLineOption parport(
        QStringLiteral("parport"),
        QStringLiteral("Parallel-port program: the programmer board is on the parallel port "
                       "DEVICE (/dev/parportN, through ppdev), whatever its address: a PCI or "
                       "PCIe card or an adapter. Only that port is searched. Without it the "
                       "board is looked for at 0x378, 0x278 and 0x3BC; 'pagerctl ports' lists "
                       "the ports with their addresses."),
        QStringLiteral("DEVICE"));
    const QCommandLineOption trace(
        QStringLiteral("trace"),
        QStringLiteral("Write a trace of the programmer link's traffic to FILE."),
        QStringLiteral("FILE"));
    const QCommandLineOption serial_port(
        QStringLiteral("serial-port"),
        QStringLiteral("USB program: the programmer board is on the serial device PATH "
                       "(for example /dev/ttyUSB0); no other serial port is searched. "
                       "PATH=COMn lists it as COMn when it has no COM number of its own."),
        QStringLiteral("PATH"));
    const QCommandLineOption verbose(
        QStringLiteral("verbose"),
        QStringLiteral("Parallel-port program: say on standard error, after each transfer, how "
                       "its steps were timed and the priority it ran at."));
    parser.addOption(simulate);
    parser.addOption(port_io);
    parser.addOption(parport);
    parser.addOption(trace);
    parser.addOption(serial_port);
    parser.addOption(verbose);
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("Table file to open once the window has started, as File > Open does."),
        QStringLiteral("[FILE]"));

    ParsedOptions result;
    // parse() neither prints nor exits. Its result is held here and checked only after help and
    // version, so "--bogus --help" still prints the help text.
    const bool parsed = parser.parse(arguments);
    // Help and version are answered even beside a mistake.
    if (parser.isSet(help)) {
        result.exit_now = true;
        result.message = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.exit_now = true;
        // The program name is the first argument as given, possibly a full path, or the fixed name
        // when the list is empty. The trailing newline lets the caller write the message out as it
        // stands.
        result.message = QStringLiteral("%1 %2\n").arg(
            arguments.isEmpty() ? QStringLiteral("pagerprog") : arguments.front(),
            QStringLiteral(PAGERPROG_VERSION));
        return result;
    }
    if (!parsed) {
        result.ok = false;
        result.message = parser.errorText();
        return result;
    }
    // Only one table file is taken. With "a.tbl b.tbl", the message names "b.tbl".
    if (parser.positionalArguments().size() > 1) {
        result.ok = false;
        result.message =
            QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().at(1));
        return result;
    }
    // value(0) gives an empty string when no FILE was given, and empty means "open no file".
    result.options.table_file = parser.positionalArguments().value(0);
    result.options.simulate = parser.isSet(simulate);
    result.options.port_io = parser.value(port_io);
    result.options.parport = parser.value(parport);
    result.options.trace_file = parser.value(trace);
    result.options.serial_port = parser.value(serial_port);
    result.options.verbose = parser.isSet(verbose);
    // The fields above are filled in before these checks, so they still hold values when ok ends
    // up false. Something like "--trace=" parses with an empty value; in that case it is caught
    // here, and only the first empty option in this order is reported.
    if (parser.isSet(port_io) && result.options.port_io.isEmpty()) {
        result.ok = false;
        result.message = text(setup::kPortIoNeedsName);
    } else if (parser.isSet(parport) && result.options.parport.isEmpty()) {
        result.ok = false;
        result.message = text(setup::kParportNeedsDevice);
    } else if (parser.isSet(trace) && result.options.trace_file.isEmpty()) {
        result.ok = false;
        result.message = text(setup::kTraceNeedsFile);
    } else if (parser.isSet(serial_port) && result.options.serial_port.isEmpty()) {
        result.ok = false;
        result.message = text(setup::kSerialPortNeedsDevice);
    }
    return result;
}

// Always marks the choice ByProgram. verbose and table_file are not carried into the link options.
setup::LinkOptions link_options(const AppOptions& options, LinkKind kind) {
    setup::LinkOptions link;
    link.kind = kind;
    link.choice = setup::LinkChoice::ByProgram;
    link.simulate = options.simulate;
    link.port_io = given(options.port_io);
    link.parport = given(options.parport);
    link.serial_port = given(options.serial_port);
    link.trace = given(options.trace_file);
    return link;
}

}  // namespace pagerprog::app
