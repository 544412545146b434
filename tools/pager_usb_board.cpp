// pager-usb-board: a USB programmer board with a virtual pager, served on a
// pseudo-terminal. It prints the terminal's path on its first line and serves until it
// is interrupted or its hang-up switch trips. Point the program at the path, e.g.
//   PAGERPROG_EXTRA_SERIAL_PORTS=/dev/pts/5=COM40 pagerprog-usb
// SIGUSR1 switches the board off and on again while the terminal stays, so the port
// stays listed (kill -USR1 <pid>).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "editor/fresh_window_image.h"
#include "image/table_file.h"
#include "pty_usb_board.h"

namespace {

// Printed to standard output with exit status 0 for --help, and to standard error after an unknown
// option with status 2.
constexpr std::string_view kUsage =
    "usage: pager-usb-board [options]\n"
    "Serves a USB programmer board with a virtual pager on a pseudo-terminal at 9600 baud\n"
    "and prints the terminal's path.\n"
    "  --pager FILE.tbl   start with the pager holding the table file's 76 bytes\n"
    "                     (default: what a freshly started window holds)\n"
    "  --silent           answer nothing\n"
    "  --garbage          send stray bytes before every reply\n"
    "  --bad-checksum     send every reply with a wrong sum\n"
    "  --short-reply      leave the last bytes off every reply\n"
    "  --hangup-after N   hang the terminal up once N bytes have moved (both ways)\n"
    "  --help             show this text\n"
    "Signals: SIGUSR1 switches the board off and on again; the terminal stays, so the\n"
    "port stays listed. SIGINT and SIGTERM end the emulator and its terminal.\n";

// Set only while the board exists and before the handlers are installed, and cleared once serve()
// returns, so a signal outside that span does nothing.
pagerprog::PtyUsbBoard* g_board = nullptr;

// Handles SIGINT and SIGTERM by asking serve() to end; stop() only writes one byte to the board's
// stop pipe, so serve() returns on its own thread and main still runs the board's destructor.
extern "C" void on_signal(int) {
    if (g_board != nullptr) {
        g_board->stop();
    }
}

// Each SIGUSR1 flips the power, so two in a row switch the board off and back on; the note goes
// straight to the standard-error descriptor rather than through std::cerr.
extern "C" void on_power_switch(int) {
    if (g_board == nullptr) {
        return;
    }
    const bool on = !g_board->powered();
    g_board->set_powered(on);
    const std::string_view note =
        on ? "pager-usb-board: switched on\n" : "pager-usb-board: switched off\n";
    [[maybe_unused]] const auto n = ::write(STDERR_FILENO, note.data(), note.size());
}

// Accepts only a whole decimal count from 1 to 1000000: "12" gives 12, while "", "12x", "0" and
// "-3" are rejected and leave value as it was.
bool parse_count(const char* text, int& value) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || n < 1 || n > 1'000'000) {
        return false;
    }
    value = static_cast<int>(n);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace pagerprog;
    UsbBoardFaults faults;
    // The default image; each --pager file's bytes are laid over it in turn, so a second --pager
    // writes over the first.
    PagerImage pager = fresh_window_image();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--silent") {
            faults.silent = true;
        } else if (arg == "--garbage") {
            faults.garbage_before_reply = true;
        } else if (arg == "--bad-checksum") {
            faults.bad_checksum = true;
        } else if (arg == "--short-reply") {
            faults.short_reply = true;
        } else if (arg == "--hangup-after" && i + 1 < argc) {
            int n = 0;
            // Pre-incrementing i consumes the value, so the loop does not read it as an option.
            if (!parse_count(argv[++i], n)) {
                std::cerr << "pager-usb-board: --hangup-after wants a count from 1 to 1000000\n";
                return 2;
            }
            faults.unplug_after_bytes = n;
        } else if (arg == "--pager" && i + 1 < argc) {
            const TableReadResult table = read_table_file(argv[++i]);
            if (!table.ok) {
                std::cerr << "pager-usb-board: " << table.error << '\n';
                return 2;
            }
            apply_table_bytes(pager, table.bytes);
        } else {
            std::cerr << "pager-usb-board: unknown option " << arg << '\n' << kUsage;
            return 2;
        }
    }

    // Faults are fixed here and cannot change while serving.
    PtyUsbBoard board(faults);
    if (!board.ok()) {
        std::cerr << "pager-usb-board: " << board.error() << '\n';
        return 1;
    }
    board.set_pager(pager);
    // Published before any handler is installed, so a handler never sees a half-set-up board.
    g_board = &board;
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    std::signal(SIGUSR1, on_power_switch);

    // std::endl flushes, so a script reading this process's output gets the path before serving
    // starts.
    std::cout << board.slave_path() << std::endl;
    const bool served = board.serve();
    // Cleared before the board is destroyed at the end of main, so a late signal cannot reach it.
    g_board = nullptr;
    if (!served) {
        std::cerr << "pager-usb-board: " << board.error() << '\n';
        return 1;
    }
    // A hang-up still ends with status 0, only with a note on standard error.
    if (board.hung_up()) {
        std::cerr << "pager-usb-board: hung up\n";
    }
    return 0;
}
