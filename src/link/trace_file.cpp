/*
 * Writes a text trace of marks and port reads and writes, each stamped with its time in whole
 * microseconds, to a file it owns or to a stream it is given. trace_option_path finds the file's
 * path on the command line.
 */
#include "link/trace_file.h"

#include <array>
#include <cstdio>

namespace pagerprog {

std::optional<std::filesystem::path> trace_option_path(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The bare option takes the next argument as the path; when that is missing or empty, no
        // path is returned and later arguments are not looked at.
        if (argument == kTraceOptionPrefix) {
            if (i + 1 < argc && argv[i + 1][0] != '\0') {
                return std::filesystem::path(argv[i + 1]);
            }
            return std::nullopt;
        }
        // "<option>=path" needs at least one character after '='; a bare "<option>=" is skipped
        // and the scan goes on.
        if (argument.starts_with(kTraceOptionPrefix) &&
            argument.size() > kTraceOptionPrefix.size() + 1 &&
            argument[kTraceOptionPrefix.size()] == '=') {
            return std::filesystem::path(argument.substr(kTraceOptionPrefix.size() + 1));
        }
    }
    return std::nullopt;
}

TraceFile::TraceFile(std::ostream& out) : out_(out) {}

TraceFile::TraceFile(std::unique_ptr<std::ofstream> file) : file_(std::move(file)), out_(*file_) {}

std::unique_ptr<TraceFile> TraceFile::open(const std::filesystem::path& path, std::string& error) {
    // An existing file at the path is overwritten.
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*file) {
        error = "Cannot write the trace file " + path.string();
        return nullptr;
    }
    return std::unique_ptr<TraceFile>(new TraceFile(std::move(file)));
}

void TraceFile::mark(std::int64_t ns, std::string_view what) {
    // e.g. 1'234'567 ns and "start" give "# 1234 start".
    out_ << "# " << ns / 1000 << ' ' << what << '\n';
}

void TraceFile::port_line(std::int64_t ns, std::string_view kind, std::uint16_t port,
                          std::uint8_t value) {
    std::array<char, 16> hex{};
    // e.g. port 0x1F and value 0xA give "001F 0A"; 16 bytes hold that with room to spare.
    std::snprintf(hex.data(), hex.size(), "%04X %02X", static_cast<unsigned>(port),
                  static_cast<unsigned>(value));
    out_ << ns / 1000 << ' ' << kind << ' ' << hex.data() << '\n';
}

void TraceFile::port_out(std::int64_t ns, std::uint16_t port, std::uint8_t value) {
    port_line(ns, "out", port, value);
}

void TraceFile::port_in(std::int64_t ns, std::uint16_t port, std::uint8_t value) {
    port_line(ns, "in", port, value);
}

void TraceFile::flush() {
    out_.flush();
}

}  // namespace pagerprog
