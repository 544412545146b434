// Where the programs keep "default.tbl" and where their file dialogs start: `AppDir`.
//
// Run from a build tree, it is the program's own folder, as it always was. Installed, the
// program lies in the system's bin folder (/usr/bin), where no user may write and where
// root must not leave files: there it is the user's data folder,
//   $XDG_DATA_HOME/pagerprog when XDG_DATA_HOME is an absolute path, else
//   $HOME/.local/share/pagerprog,
// created when missing (for root too). Without either variable it stays the program's
// folder.
//
// The program counts as installed when its folder is the bin folder the build was
// configured to install into: the same folder however it is reached (a symbolic link, the
// merged /usr's /bin), compared on the file system. A build tree is never that folder, and
// no file beside the program (which a copy could lose or take along) decides it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace pagerprog::app {

struct TableFolder {
    std::filesystem::path path;
    bool installed = false;  // the program runs from the installation's bin folder
    std::string error;       // why the data folder could not be created; empty when it is there
};

// `program_dir` is the folder of the running program, `install_bindir` the configured
// installation's bin folder, `getenv` the environment to look in (tests pass their own).
TableFolder table_folder(const std::filesystem::path& program_dir,
                         const std::filesystem::path& install_bindir,
                         const std::function<const char*(const char*)>& getenv);

}  // namespace pagerprog::app
