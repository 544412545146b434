/*
 * Holds the text of every help page as constants and assembles the pages on demand. general_help
 * is the overview followed by the exit statuses. command_help picks a page by exact command name.
 * program_page builds the pages of the commands that drive the programmer: it places the shared
 * link, port-I/O, parallel port and verbose option texts, then the exit statuses, after the
 * command's own text. kPortIoOptionHelp and kParportOptionHelp come from the port-I/O header, so
 * those two options are described in one place.
 */
#include "cli/help_text.h"

#include "link/port_io.h"

namespace pagerprog::cli {

namespace {

// Appended to the overview and to most pages. Its three statuses are kExitOk, kExitFailed and
// kExitUsage, so a change in what a status means belongs in both places.
constexpr std::string_view kExitStatus =
    "Exit status: 0 done; 1 the command ran and did not succeed (a warning of the\n"
    "window, a transfer, verify or detection failure, a file that could not be saved);\n"
    "2 nothing was attempted (a wrong command line, an input file that cannot be used).\n";

// Lists every command that command_help knows, with its arguments. A command added to command_help
// needs a line here too, or the overview will not show it.
constexpr std::string_view kOverview =
    "pagerctl - the command line of the pager programmer\n"
    "\n"
    "Usage: pagerctl COMMAND [ARGUMENTS] [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  show FILE [--json]        what the main window shows for a table file\n"
    "  set FILE NAME=VALUE ...   edit controls as in the window, then save FILE\n"
    "  diff A B [--json]         the controls and bytes in which two table files differ\n"
    "  read OUT                  read the pager into the table file OUT\n"
    "  write IN                  write the table file IN into the pager and verify it\n"
    "                            (--auto-increase: the production line)\n"
    "  verify IN                 compare the pager with the table file IN\n"
    "  ports                     the serial and parallel ports the programmer can use\n"
    "  udev-rule --serial-port DEVICE\n"
    "                            a udev rule that gives the seat's user the USB\n"
    "                            board's adapter on DEVICE\n"
    "  page FILE --audio OUT.wav\n"
    "                            a POCSAG test page to the pager's capcode at its\n"
    "                            baud rate (--iq: FM baseband for an SDR)\n"
    "  help [COMMAND]            this text, or the page of one command\n"
    "\n"
    "Options: --help (also after a command), --version.\n"
    "Messages of the program appear on standard error with their exact texts.\n"
    "\n";

// The 152 digits are the 76 image bytes at two digits each, as hex_digits writes them. The 78-byte
// file size is those 76 bytes plus the range position and the multiplier that kDiff places at
// offsets 76 and 77.
constexpr std::string_view kShow =
    "Usage: pagerctl show FILE [--json]\n"
    "\n"
    "Shows what the main window shows after a fresh start (no default.tbl) and\n"
    "File > Open of FILE: the range detect_range picks, the frequency box, the channel\n"
    "and synthesizer labels, the capcode boxes with their enable boxes, every list and\n"
    "check box, the logo, the password, the lock and call codes, and the image bytes.\n"
    "Controls the window does not show at the moment are marked [hidden].\n"
    "FILE must be a table file of exactly 78 bytes.\n"
    "\n"
    "  --json   one JSON object: \"image\" (the 76 bytes as 152 hexadecimal digits),\n"
    "           \"controls\" (name -> value) and \"hidden\" (names); see\n"
    "           docs/show-json.md\n"
    "\n";

// Its two status paragraphs follow the split in the exit statuses. A value that can never be
// taken, checked without the file (for example an entry missing from a list), is status 2. A
// refusal by the opened window is status 1.
constexpr std::string_view kSet =
    "Usage: pagerctl set FILE NAME=VALUE ...\n"
    "\n"
    "Opens FILE as the window does, makes the edits in the order given, as a person\n"
    "would, then saves FILE safely (the old file stays whole until the new one is\n"
    "complete). A list takes the text of one of its entries, a check box true or\n"
    "false, a box its text: the box gets the focus, the value is typed key by key and\n"
    "the focus leaves it, so the box's own checks run. A list or check box that already\n"
    "shows the value is left alone. A control on the tab page in the back is reached\n"
    "as a person reaches it: its tab brings the page to the front first.\n"
    "\n"
    "Names: cboDefault txtFreq cboChannel Combo1 cboBaud cboCtl(0)..cboCtl(7)\n"
    "       txtAddr(0)..txtAddr(3) chkCtl(0)..chkCtl(5) chkCtl(10)..chkCtl(13)\n"
    "       txtLogo txtPass cboAlertLength chkPass txtLock1 cboSLC cboORC\n"
    "       txtControl(0) txtControl(1) chkSave\n"
    "(quote names with brackets in the shell: 'txtAddr(0)=1234').\n"
    "\n"
    "Any warning of the window is printed with its exact text and nothing is saved\n"
    "(status 1); so is an edit of a control the window hides, covers with another\n"
    "(the channel list of the other range) or disables for this file.\n"
    "Status 2: an unknown name, a label, a value a control can never take (an entry\n"
    "that is not in the list, a check value other than true/false, a text longer than\n"
    "the box holds), or a FILE that is not a table file of 78 bytes.\n"
    "\n";

// The only command page that command_help returns without kExitStatus besides kHelp. Here status 1
// means the files differ, matching what diff_command returns for differing files.
constexpr std::string_view kDiff =
    "Usage: pagerctl diff A B [--json]\n"
    "\n"
    "Opens both table files in fresh windows and lists the controls whose shown values\n"
    "differ, with both values, then the bytes of the files that differ, by offset\n"
    "(offset 76 is the range position, 77 the multiplier).\n"
    "Exit status: 0 equal, 1 they differ, 2 a file cannot be used.\n"
    "\n"
    "  --json   {\"equal\": ..., \"controls\": [{\"name\", \"a\", \"b\"}, ...],\n"
    "           \"bytes\": [{\"offset\", \"a\", \"b\"}, ...]}\n"
    "\n";

// Begins the shared tail of program_page. It ends in a single newline because program_page appends
// kPortIoOptionHelp directly after it.
constexpr std::string_view kLinkOptions =
    "Link options:\n"
    "--link lpt|usb\n"
    "    The programmer board's interface: the parallel port (default) or the USB\n"
    "    serial adapter.\n"
    "--serial-port DEVICE[=COMn]\n"
    "    The USB board is on DEVICE (for example /dev/ttyUSB0): no other serial port\n"
    "    is searched. =COMn asks for that COM number when DEVICE has none of its\n"
    "    own. With --link usb.\n"
    "--trace FILE\n"
    "    Writes the link's traffic to FILE (docs/trace-format.md).\n"
    "--simulate[=PAGER.tbl]\n"
    "    Runs against the simulated programmer board with a virtual pager. With a\n"
    "    file, the pager starts from PAGER.tbl (or, when it does not exist yet, from\n"
    "    what a freshly started window holds) and is written back to it at the end, so\n"
    "    runs can follow each other.\n";

// The last option block of program_page. The newline added after it turns its final newline into a
// blank line before the exit statuses.
constexpr std::string_view kVerboseOption =
    "--verbose\n"
    "    Says on standard error, after each transfer over the parallel port, how its\n"
    "    0.6 ms steps were timed (slept, then busy-waited for a margin at the end; or\n"
    "    busy-waited), how many wake-ups came later than the margin, and the priority\n"
    "    the transfer ran at (SCHED_FIFO where the system allows it, else normal).\n";

// Given to program_page as its head. The blank line at its end separates it from the link options
// that follow.
constexpr std::string_view kRead =
    "Usage: pagerctl read OUT [link options]\n"
    "\n"
    "Reads the pager. After a good read the window shows it (detect_range picks the\n"
    "range) and OUT is written safely as a table file; after a failed read OUT is not\n"
    "touched.\n"
    "\n";

// Also a program_page head. Its capcode limit of 2097151 is the same upper bound that kPage gives
// for --capcode.
constexpr std::string_view kWrite =
    "Usage: pagerctl write IN [link options]\n"
    "       pagerctl write IN --auto-increase 1|2|both [--count N] [--log FILE.csv]\n"
    "                         [--no-wait] [link options]\n"
    "\n"
    "Writes the table file IN into the pager and verifies it.\n"
    "\n"
    "The production line (--auto-increase) writes pager after pager. Before each it\n"
    "shows the capcodes and waits for Enter (end of input ends the run, status 0).\n"
    "After every verified write the 1st, the 2nd or both capcodes are raised by one\n"
    "and saved into IN at once, so IN always holds the capcodes not yet written: a\n"
    "stopped run goes on where it stopped when started again. The run stops at the\n"
    "first failure (status 1); a capcode to be raised that has reached 2097151 stops\n"
    "it before the write.\n"
    "  --count N        stop after N written pagers\n"
    "  --log FILE.csv   append one row per attempt: time (ISO 8601, UTC), capcode 1,\n"
    "                   capcode 2, result (ok, failed, written-not-saved, refused),\n"
    "                   message; a header row when the file is new\n"
    "  --no-wait        do not wait for Enter (needs --count)\n"
    "\n";

// The shortest program_page head; everything about the link comes from the shared tail.
constexpr std::string_view kVerify =
    "Usage: pagerctl verify IN [link options]\n"
    "\n"
    "Compares the pager with the table file IN.\n"
    "\n";

// Not a program_page head, even though it names port-I/O backends. Its --port-io values are listed
// inline, and command_help follows it only with kExitStatus.
constexpr std::string_view kPorts =
    "Usage: pagerctl ports [--port-io=ppdev|direct|inpout|sim]\n"
    "\n"
    "Lists the serial ports with their COM numbers (the USB board is searched on\n"
    "each) and the parallel ports the port-I/O backend can reach, with what stands in\n"
    "the way of those that cannot be used (no permission, a port another program or\n"
    "the printer driver is using). With ppdev every parallel port the system shows\n"
    "is listed with its device and its address; one that is not at 0x378, 0x278 or\n"
    "0x3BC (a PCI or PCIe card) is used with --parport DEVICE.\n"
    "\n";

// The example pipes standard output into the rules file, so the page states that a failure leaves
// standard output empty. kExitStatus follows it in command_help.
constexpr std::string_view kUdevRule =
    "Usage: pagerctl udev-rule --serial-port DEVICE\n"
    "\n"
    "Prints a udev rule for the USB-serial adapter of DEVICE (for example\n"
    "/dev/ttyUSB0 or a /dev/serial/by-id/ link), matched by its vendor, product and\n"
    "serial number (an adapter without a serial number: by the USB socket it sits\n"
    "in), so that no other serial adapter is taken. The rule gives the user at the\n"
    "computer's seat access to the port (uaccess) and tells ModemManager to leave it\n"
    "alone. Save it and reload udev, as its comment lines say:\n"
    "  pagerctl udev-rule --serial-port /dev/ttyUSB0 |\n"
    "      sudo tee /etc/udev/rules.d/70-pagerprog-board.rules\n"
    "  sudo udevadm control --reload\n"
    "then plug the adapter in again.\n"
    "\n"
    "Status 2: DEVICE has no USB adapter behind it (a built-in port, a\n"
    "pseudo-terminal) or the system does not know it; nothing is printed on\n"
    "standard output.\n"
    "\n";

// --capcode treats a single digit as an index into the image's capcodes and any longer number as a
// capcode. For example, 3 picks the image's third capcode, while 0000003 is capcode 3 itself.
constexpr std::string_view kPage =
    "Usage: pagerctl page FILE [--capcode 1|2|3|4|NUMBER] [--function 0-3]\n"
    "           [--message DIGITS] --audio OUT.wav [--iq OUT.cs8 --sample-rate RATE]\n"
    "           [--baud 512|1200|2400]\n"
    "\n"
    "Makes the POCSAG transmission of a numeric test page to the pager the table\n"
    "file FILE programs, to prove after a write that it answers on its capcode,\n"
    "baud rate and frequency (docs/test-page.md: sending it safely on the bench).\n"
    "\n"
    "  --capcode N      1 to 4 (one digit): the image's capcode of that number;\n"
    "                   any other number (0 to 2097151, e.g. 0000003): that capcode.\n"
    "                   Default: the image's first enabled capcode.\n"
    "  --function F     the function bits, 0 to 3 (default 0)\n"
    "  --message TEXT   0-9, space, U, -, [ and ] (default: the time as HHMM);\n"
    "                   filled with spaces to a multiple of five characters\n"
    "  --audio OUT.wav  the NRZ baseband, mono 16-bit PCM at 22050 Hz, for a paging\n"
    "                   transmitter's data input or a sound-card transmitter\n"
    "                   (a 1 bit is the negative level)\n"
    "  --iq OUT.cs8     also complex 8-bit baseband (interleaved I/Q int8), FM at\n"
    "                   +/-4.5 kHz, at --sample-rate RATE Hz (22050 to 20000000);\n"
    "                   prints the frequency to tune to, the image's receive\n"
    "                   frequency\n"
    "  --baud B         send at 512, 1200 or 2400 bps in place of the image's rate\n"
    "\n"
    "Status 2: a character outside the set, a capcode over 2097151, no enabled\n"
    "capcode and no --capcode, an image with no baud rate (baud code 0) and no\n"
    "--baud; nothing is written.\n"
    "\n";

// Returned without kExitStatus, since help itself runs no command.
constexpr std::string_view kHelp =
    "Usage: pagerctl help [COMMAND]\n"
    "\n"
    "Shows the overview, or the page of COMMAND.\n"
    "\n";

// Builds the pages of read, write and verify from the head and the shared blocks. The newlines it
// adds give a blank line after the parallel port options and after --verbose.
std::string program_page(std::string_view head) {
    std::string text(head);
    text += kLinkOptions;
    text += kPortIoOptionHelp;
    text += '\n';
    text += kParportOptionHelp;
    text += '\n';
    text += kVerboseOption;
    text += '\n';
    text += kExitStatus;
    return text;
}

}  // namespace

// Only the overview and the exit statuses; the command pages are reached through command_help.
std::string general_help() {
    std::string text(kOverview);
    text += kExitStatus;
    return text;
}

// Names must match exactly and case matters: "Show" or "show " gives nothing.
std::optional<std::string> command_help(std::string_view command) {
    if (command == "show")
        return std::string(kShow) + std::string(kExitStatus);
    if (command == "set")
        return std::string(kSet) + std::string(kExitStatus);
    if (command == "diff")
        return std::string(kDiff);
    if (command == "read")
        return program_page(kRead);
    if (command == "write")
        return program_page(kWrite);
    if (command == "verify")
        return program_page(kVerify);
    if (command == "ports")
        return std::string(kPorts) + std::string(kExitStatus);
    if (command == "udev-rule")
        return std::string(kUdevRule) + std::string(kExitStatus);
    if (command == "page")
        return std::string(kPage) + std::string(kExitStatus);
    if (command == "help")
        return std::string(kHelp);
    // An unknown name gives nullopt rather than the overview, so a caller can tell the two cases
    // apart.
    return std::nullopt;
}

}  // namespace pagerprog::cli
