// Timing of the USB-serial link on the real serial path: QtSerialPort against the board
// emulator on a pseudo-terminal (in a child process), paced like a 9600-baud line.
// A write + verify is timed against the floor, and the process's CPU time is taken over
// the same span (the emulator's CPU is not counted: it runs in the other process).
//
// Floor of a write + verify: the bytes on the wire at 9600 8N1 (10 bits a byte) plus the
// fixed 300 ms pause after the verify's read request:
//   (93 + 16 + 18 + 91) x 10 / 9600 s + 300 ms = 527.1 ms.
// The verify's request and reply (109 bytes, 113.5 ms) travel while the pause runs, so
// what a perfect host can reach is 109 x 10 / 9600 s + 300 ms = 413.5 ms.
//
// Usage: bench_usb_transfer [runs]   (default 5)
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "link/host.h"
#include "link/system_clock.h"
#include "link/usb_link.h"
#include "link/usb_port_list.h"
#include "pty_usb_board.h"
#include "registry/serial_port_map.h"
#include "serial/qt_serial_lib.h"
#include "setup/usb_map_port_list.h"

namespace {

using namespace pagerprog;

constexpr std::int16_t kPort = 40;
constexpr double kByteMs = 10.0 / 9.6;
constexpr double kFloorMs = (93 + 16 + 18 + 91) * kByteMs + 300.0;
constexpr double kReachableMs = (93 + 16) * kByteMs + 300.0;

class CountingMessages final : public Messages {
  public:
    MessageAnswer show(std::string_view text, MessageIcon, MessageButtons) override {
        last = text;
        ++count;
        return MessageAnswer::Ok;
    }
    std::string last;
    int count = 0;
};

class QtPump final : public EventPump {
  public:
    void pump() override { QCoreApplication::processEvents(); }
};

double cpu_ms() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double wall_ms() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    PtyUsbBoard board;
    if (!board.ok()) {
        std::fprintf(stderr, "bench_usb_transfer: %s\n", board.error().c_str());
        return 1;
    }
    const std::string path = board.slave_path();
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    if (child == 0) {
        ::_exit(board.serve() ? 0 : 1);
    }

    QCoreApplication app(argc, argv);
    SerialPortMap map("/nonexistent-sysfs", "/dev");
    map.add_extra_port(path, kPort);
    setup::MapSerialPortList ports(map);
    QtSerialLib serial(map);
    SystemClock clock;
    CountingMessages messages;
    QtPump pump;
    UsbLink link(serial, ports, clock, messages, pump);

    int status = 0;
    if (!link.find_usb_programmer()) {
        std::fprintf(stderr, "bench_usb_transfer: the board on %s did not answer\n", path.c_str());
        status = 1;
    }

    PagerImage image{};
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 3 + 1);
    }
    std::vector<double> walls;
    std::vector<double> cpus;
    for (int run = 0; run < runs && status == 0; ++run) {
        image[0] = static_cast<std::uint8_t>(run);
        const double cpu0 = cpu_ms();
        const double wall0 = wall_ms();
        link.WriteSeqential(image);
        walls.push_back(wall_ms() - wall0);
        cpus.push_back(cpu_ms() - cpu0);
        if (link.TransferError()) {
            std::fprintf(stderr, "bench_usb_transfer: run %d failed: %s\n", run + 1,
                         messages.last.c_str());
            status = 1;
        }
    }

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    if (walls.empty()) {
        return status;
    }

    std::printf("USB write + verify over %s (QtSerialPort, emulator paced at 9600 baud)\n",
                path.c_str());
    std::printf("floor (bytes at 9600 8N1 + 300 ms pause): %.1f ms\n", kFloorMs);
    std::printf("reachable (verify bytes inside the pause): %.1f ms\n", kReachableMs);
    for (std::size_t i = 0; i < walls.size(); ++i) {
        std::printf(
            "run %zu: wall %.1f ms (%+.1f %% of the floor), CPU %.1f ms (%.1f %% of "
            "one core)\n",
            i + 1, walls[i], (walls[i] / kFloorMs - 1.0) * 100.0, cpus[i],
            cpus[i] / walls[i] * 100.0);
    }
    std::vector<double> sorted = walls;
    std::sort(sorted.begin(), sorted.end());
    double cpu_total = 0;
    double wall_total = 0;
    for (std::size_t i = 0; i < walls.size(); ++i) {
        cpu_total += cpus[i];
        wall_total += walls[i];
    }
    std::printf("median wall %.1f ms: %+.1f %% of the floor, %+.1f %% of the reachable time\n",
                sorted[sorted.size() / 2], (sorted[sorted.size() / 2] / kFloorMs - 1.0) * 100.0,
                (sorted[sorted.size() / 2] / kReachableMs - 1.0) * 100.0);
    std::printf("CPU over all runs: %.1f ms of %.1f ms wall = %.2f %% of one core\n", cpu_total,
                wall_total, cpu_total / wall_total * 100.0);
    return status;
}
