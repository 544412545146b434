/*
 * Chooses the table folder: the program's own folder, unless it is the configured install bin
 * folder on the file system. In that case the user's data folder, taken from the passed-in
 * environment, is used and created. Failures come back as error text beside a path.
 */
#include "app/table_folder.h"

#include <system_error>

namespace pagerprog::app {

namespace fs = std::filesystem;

namespace {

// A null getenv result becomes empty, so an unset and an empty variable are treated alike.
std::string non_empty(const char* s) {
    return s != nullptr ? std::string(s) : std::string();
}

// The user's data folder for the programs; empty when the environment names none.
fs::path user_data_folder(const std::function<const char*(const char*)>& getenv) {
    // The base directory rules: a relative XDG_DATA_HOME is to be ignored.
    if (const std::string xdg = non_empty(getenv("XDG_DATA_HOME"));
        !xdg.empty() && xdg.front() == '/') {
        return fs::path(xdg) / "pagerprog";
    }
    if (const std::string home = non_empty(getenv("HOME")); !home.empty()) {
        return fs::path(home) / ".local" / "share" / "pagerprog";
    }
    return {};
}

bool same_folder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // A failed comparison, such as for a missing folder, counts as not the same.
    return !a.empty() && !b.empty() && fs::equivalent(a, b, ec) && !ec;
}

}  // namespace

TableFolder table_folder(const fs::path& program_dir, const fs::path& install_bindir,
                         const std::function<const char*(const char*)>& getenv) {
    TableFolder folder;
    folder.path = program_dir;
    folder.installed = same_folder(program_dir, install_bindir);
    if (!folder.installed) {
        return folder;
    }
    const fs::path data = user_data_folder(getenv);
    // The path stays the program's folder; only the error is set.
    if (data.empty()) {
        folder.error = "neither XDG_DATA_HOME nor HOME is set";
        return folder;
    }
    folder.path = data;
    std::error_code ec;
    fs::create_directories(data, ec);
    if (ec) {
        folder.error = "cannot create " + data.string() + ": " + ec.message();
    }
    return folder;
}

}  // namespace pagerprog::app
