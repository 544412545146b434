/*
 * Checks a table file one step at a time before reading it: it must exist, must not be a folder,
 * must be a regular file, must be exactly 78 bytes long, and must then read in full into a fixed
 * array. Each failure returns a TableInput made by failure, which puts the path in front of the
 * reason and leaves ok false and the bytes zero.
 */
#include "image/table_input.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace pagerprog {
namespace fs = std::filesystem;

namespace {

struct FileCloser {
    // unique_ptr calls its deleter only for a non-null pointer, so fclose never receives null
    // here.
    void operator()(std::FILE* f) const { std::fclose(f); }
};

TableInput failure(const fs::path& path, const std::string& why) {
    TableInput input;
    input.error = path.string() + ": " + why;
    return input;
}

}  // namespace

TableInput read_table_input(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        // A missing file is reported as "no such file" instead of the system message, while any
        // other status error passes its own message through.
        if (ec && ec != std::errc::no_such_file_or_directory)
            return failure(path, ec.message());
        return failure(path, "no such file");
    }
    if (fs::is_directory(status))
        return failure(path, "it is a folder, not a table file");
    if (!fs::is_regular_file(status))
        return failure(path, "not a regular file");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return failure(path, ec.message());
    // For example, a 76-byte file fails with "76 bytes long; a table file has exactly 78 bytes".
    if (size != static_cast<std::uintmax_t>(kTableFileSize)) {
        return failure(path, std::to_string(size) + " bytes long; a table file has exactly " +
                                 std::to_string(kTableFileSize) + " bytes");
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.string().c_str(), "rb"));
    if (!file)
        return failure(path, std::generic_category().message(errno));
    TableInput input;
    const std::size_t got = std::fread(input.bytes.data(), 1, input.bytes.size(), file.get());
    // The size was already checked, but a file that shrinks between that check and this read still
    // fails here, because got must equal 78.
    if (std::ferror(file.get()) != 0 || got != input.bytes.size())
        return failure(path, "the file could not be read");
    input.ok = true;
    return input;
}

}  // namespace pagerprog
