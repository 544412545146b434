/*
 * Creates a uniquely named folder under the system temporary folder when the object is built, and
 * removes it with all its contents when the object is destroyed. If creation fails, path_ stays
 * empty and error_ holds the reason.
 */
#include "cli/temp_dir.h"

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <stdlib.h>
#else
#include <atomic>
#include <chrono>
#endif

namespace pagerprog::cli {
namespace fs = std::filesystem;

TempDir::TempDir() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        error_ = "no temporary folder: " + ec.message();
        return;
    }
#ifndef _WIN32
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern is copied into a writable,
    // NUL-terminated buffer and the created name is read back from it.
    std::string pattern = (base / "pagerctl-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        error_ = "cannot create a temporary folder: " + std::generic_category().message(errno);
        return;
    }
    path_ = fs::path(buffer.data());
#else
    // A steady-clock stamp plus a shared counter keeps names apart within one clock tick. Each
    // name that is taken or that fails costs one of 100 tries.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        const fs::path candidate =
            base / ("pagerctl-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        if (fs::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    error_ = "cannot create a temporary folder";
#endif
}

TempDir::~TempDir() {
    if (path_.empty())
        return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace pagerprog::cli
