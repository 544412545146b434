// The link trace as a text file (the --trace FILE option): one event a line,
//   <microseconds> out <address, 4 hex digits> <value, 2 hex digits>
//   <microseconds> in <address> <value>
//   # <microseconds> <what starts here>
// The format is described in docs/trace-format.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "link/trace_sink.h"

namespace pagerprog {

inline constexpr std::string_view kTraceOptionPrefix = "--trace";
inline constexpr std::string_view kTraceOptionHelp =
    "--trace FILE\n"
    "    Writes every parallel-port register access of the programmer link to FILE\n"
    "    (plain text, one event a line, times in microseconds).";

// The FILE of "--trace FILE" or "--trace=FILE" among the program's arguments; nothing
// when the option is absent or has no file name.
std::optional<std::filesystem::path> trace_option_path(int argc, const char* const* argv);

class TraceFile final : public TraceSink {
  public:
    // Writes to `out`, which must outlive the trace.
    explicit TraceFile(std::ostream& out);
    // Opens (truncates) `path`; null with `error` set when it cannot be written.
    static std::unique_ptr<TraceFile> open(const std::filesystem::path& path, std::string& error);

    void mark(std::int64_t ns, std::string_view what) override;
    void port_out(std::int64_t ns, std::uint16_t port, std::uint8_t value) override;
    void port_in(std::int64_t ns, std::uint16_t port, std::uint8_t value) override;
    void flush();

  private:
    TraceFile(std::unique_ptr<std::ofstream> file);
    void port_line(std::int64_t ns, std::string_view kind, std::uint16_t port, std::uint8_t value);

    std::unique_ptr<std::ofstream> file_;
    std::ostream& out_;
};

}  // namespace pagerprog
