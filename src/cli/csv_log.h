// The production line's log: one CSV row per pager attempt, appended and flushed at
// once, with a header row when the file is new:
//   time,capcode1,capcode2,result,message
// Fields holding a comma, a quote or a line break are quoted, quotes doubled.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace pagerprog::cli {

inline constexpr std::string_view kCsvLogHeader = "time,capcode1,capcode2,result,message";

// One field as CSV writes it.
std::string csv_field(std::string_view text);

class CsvLog {
  public:
    // Opens `file` for appending; ok() false (with error()) when it cannot be.
    explicit CsvLog(const std::filesystem::path& file);

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // Appends one row; false when it could not be written.
    bool append(const std::vector<std::string>& fields);

  private:
    bool write_line(std::string_view line);

    std::filesystem::path file_;
    std::ofstream out_;
    bool ok_ = false;
    std::string error_;
};

// The current time in ISO 8601, UTC, to the second ("2024-05-01T09:30:00Z").
std::string iso8601_now();

}  // namespace pagerprog::cli
