/*
 * Reads whole script files under a size cap, and creates new ones with exclusive creation through
 * the POSIX-style open, write and close calls. read_script_file checks the name, file type and
 * size by stat before opening, and checks the size again while reading. NewScriptFile holds one
 * descriptor and the name it was created under, so that discard() and finish() can remove the file
 * again when it is not kept; create(), then write() any number of times, then finish() is the
 * order that keeps a file.
 */
#include "registry/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace pagerprog {
namespace {

#ifdef _WIN32
// O_EXCL makes create() fail when anything already has the name, so no existing file is
// overwritten; O_BINARY keeps the bytes unchanged.
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_BINARY;
constexpr int kCreateMode = S_IREAD | S_IWRITE;
#else
// O_CLOEXEC keeps the descriptor out of programs started by exec; the 0666 mode is further
// narrowed by the process umask.
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
constexpr int kCreateMode = 0666;
#endif

// A name with a zero byte in it would name another file at the system call.
bool usable_name(const std::string& name) {
    return !name.empty() && name.find('\0') == std::string::npos;
}

}  // namespace

bool script_file_exists(const std::string& name) {
    struct stat info {};
    return usable_name(name) && ::stat(name.c_str(), &info) == 0;
}

std::optional<std::string> read_script_file(const std::string& name, std::uint64_t max_bytes) {
    struct stat info {};
    if (!usable_name(name) || ::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > max_bytes) {
        return std::nullopt;
    }
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (f == nullptr) {
        return std::nullopt;
    }
    std::string bytes;
    char chunk[65536];
    bool good = true;
    while (true) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, f);
        bytes.append(chunk, n);
        // The stat check above only saw the size at that moment, so the cap is enforced again on
        // the bytes actually read.
        if (bytes.size() > max_bytes) {
            good = false;  // grew while we read it
            break;
        }
        // A short read ends the loop; ferror tells a read error apart from a plain end of file.
        if (n < sizeof chunk) {
            good = std::ferror(f) == 0;
            break;
        }
    }
    std::fclose(f);
    if (!good) {
        return std::nullopt;
    }
    return bytes;
}

NewScriptFile::~NewScriptFile() {
    discard();
}

bool NewScriptFile::create(const std::string& name) {
    // A second create() on the same object closes and removes a file made earlier and not yet
    // finished.
    discard();
    if (!usable_name(name)) {
        return false;
    }
    fd_ = ::open(name.c_str(), kCreateFlags, kCreateMode);
    if (fd_ < 0) {
        return false;
    }
    name_ = name;
    return true;
}

bool NewScriptFile::write(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
        // At most 1 MiB goes to each call, so the count fits the unsigned argument; a partial
        // write leaves the rest for the next pass.
        const auto chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1u << 20));
        const auto n = ::write(fd_, bytes.data(), chunk);
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return fd_ >= 0;
}

bool NewScriptFile::finish() {
    if (fd_ < 0) {
        return false;
    }
    // fd_ is cleared whatever close() answered, so the destructor's discard() finds nothing left
    // to remove.
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!closed) {
        std::remove(name_.c_str());
    }
    name_.clear();
    return closed;
}

void NewScriptFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        std::remove(name_.c_str());
    }
    name_.clear();
}

}  // namespace pagerprog
