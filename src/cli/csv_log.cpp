/*
 * Writes the production log a row at a time: csv_field quotes only the fields that need it, append
 * joins the fields with commas, and write_line ends each row with a newline and flushes it,
 * setting error_ when the stream fails. The header goes only into a file that is missing or empty.
 */
#include "cli/csv_log.h"

#include <chrono>
#include <ctime>
#include <system_error>

namespace pagerprog::cli {
namespace fs = std::filesystem;

std::string csv_field(std::string_view text) {
    // Text is quoted only when it needs to be: abc stays abc, while a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

CsvLog::CsvLog(const fs::path& file) : file_(file) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        error_ = file.string() + ": it is a folder, not a log file";
        return;
    }
    // This is tested before opening, because opening in append mode creates the file. The error
    // codes keep a failed check from throwing.
    const bool fresh = !fs::exists(file, ec) || fs::file_size(file, ec) == 0;
    out_.open(file, std::ios::app | std::ios::binary);
    if (!out_) {
        error_ = file.string() + ": cannot be written";
        return;
    }
    ok_ = true;
    if (fresh && !write_line(kCsvLogHeader))
        ok_ = false;
}

bool CsvLog::append(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += csv_field(fields[i]);
    }
    return write_line(line);
}

bool CsvLog::write_line(std::string_view line) {
    out_ << line << '\n';
    out_.flush();
    if (!out_) {
        error_ = file_.string() + ": the log could not be written";
        return false;
    }
    return true;
}

std::string iso8601_now() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

}  // namespace pagerprog::cli
