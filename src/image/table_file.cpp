/*
 * Reads and writes .tbl files. A read only fills a result struct; apply_table_bytes later copies
 * those bytes into an image. A write builds the 78 bytes with table_file_bytes and writes them to
 * a uniquely named temporary file next to the target. It then flushes that file (and syncs it
 * outside Windows), copies the old file's permissions onto it and renames it over the target.
 * FileCloser lets a unique_ptr close each FILE on every return path.
 */
#include "image/table_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace pagerprog {
namespace fs = std::filesystem;

namespace {

std::string errno_text(int err) {
    return std::generic_category().message(err);
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr)
            std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

TableReadResult read_table_file(const fs::path& path) {
    TableReadResult result;
    std::error_code ec;
    // With the error_code overload, a failed status check gives false and the code falls through
    // to fopen, whose errno then explains the failure.
    if (fs::is_directory(path, ec)) {
        result.error = "it is a folder, not a file";
        return result;
    }
    FilePtr file(std::fopen(path.string().c_str(), "rb"));
    if (!file) {
        result.error = errno_text(errno);
        return result;
    }
    // At most 76 bytes are read, even from a full 78-byte file, so the range position and
    // multiplier stored after them are not returned.
    result.bytes.resize(kImageSize);
    const std::size_t got = std::fread(result.bytes.data(), 1, kImageSize, file.get());
    if (std::ferror(file.get()) != 0) {
        result.bytes.clear();
        result.error = "the file could not be read";
        return result;
    }
    // A short file is not an error: a 10-byte file gives ok with 10 bytes, because reaching end of
    // file does not set ferror.
    result.bytes.resize(got);
    result.ok = true;
    return result;
}

void apply_table_bytes(PagerImage& image, const std::vector<std::uint8_t>& bytes) {
    const std::size_t n = std::min<std::size_t>(bytes.size(), kImageSize);
    std::copy_n(bytes.begin(), n, image.begin());
}

std::array<std::uint8_t, kTableFileSize> table_file_bytes(const PagerImage& image,
                                                          std::uint8_t range_position,
                                                          std::uint8_t pll_multiplier) {
    std::array<std::uint8_t, kTableFileSize> out{};
    std::copy(image.begin(), image.end(), out.begin());
    out[kImageSize] = range_position;
    out[kImageSize + 1] = pll_multiplier;
    return out;
}

TableWriteResult write_table_file(const fs::path& requested, const PagerImage& image,
                                  std::uint8_t range_position, std::uint8_t pll_multiplier) {
    TableWriteResult result;
    std::error_code ec;
    fs::path target = requested;
    if (fs::is_symlink(target, ec)) {
        // Replace the file the link points to, not the link.
        target = fs::weakly_canonical(target, ec);
        if (ec)
            target = requested;
    }
    if (fs::is_directory(target, ec)) {
        result.error = "it is a folder, not a file";
        return result;
    }

    // The steady-clock stamp together with a process-wide atomic counter gives each save its own
    // temporary name, even for two saves in the same tick.
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path temp = target;
    temp += ".tmp-" + std::to_string(stamp) + "-" + std::to_string(counter++);

    const auto bytes = table_file_bytes(image, range_position, pll_multiplier);
    {
        FilePtr file(std::fopen(temp.string().c_str(), "wb"));
        if (!file) {
            result.error = errno_text(errno);
            return result;
        }
        bool good = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
        good = good && std::fflush(file.get()) == 0;
#ifndef _WIN32
        good = good && ::fsync(::fileno(file.get())) == 0;
#endif
        // errno is saved here because fclose may overwrite it.
        const int err = errno;
        // release() hands the FILE straight to fclose so the deleter does not close it a second
        // time, and a failed close counts as a failed write.
        if (std::fclose(file.release()) != 0)
            good = false;
        if (!good) {
            fs::remove(temp, ec);
            result.error =
                err != 0 ? errno_text(err) : std::string("the file could not be written");
            return result;
        }
    }
    // The temporary file takes the old file's permissions so a save does not change them. Any
    // failure in this step is ignored.
    if (fs::exists(target, ec)) {
        const auto perms = fs::status(target, ec).permissions();
        if (!ec)
            fs::permissions(temp, perms, ec);
    }
    // The target is untouched until this rename succeeds.
    fs::rename(temp, target, ec);
    if (ec) {
        // A separate error_code keeps the rename's message in ec for the result.
        std::error_code ignore;
        fs::remove(temp, ignore);
        result.error = ec.message();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace pagerprog
