// The file side of registry script files: whole-file reads with a size limit, and new files
// that are only ever created, never overwritten.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pagerprog {

// True when anything (file, folder, device) has this name.
bool script_file_exists(const std::string& name);

// The bytes of a regular file of at most `max_bytes`; nothing for anything else.
std::optional<std::string> read_script_file(const std::string& name, std::uint64_t max_bytes);

// A file made by create() only when no file of that name exists. Unless finish() succeeds,
// the file is removed again when the object goes.
class NewScriptFile {
  public:
    NewScriptFile() = default;
    ~NewScriptFile();
    NewScriptFile(const NewScriptFile&) = delete;
    NewScriptFile& operator=(const NewScriptFile&) = delete;

    bool create(const std::string& name);
    bool write(std::string_view bytes);
    // Closes the file and keeps it; false when the close fails (then it is removed).
    bool finish();

  private:
    void discard();

    std::string name_;
    int fd_ = -1;
};

}  // namespace pagerprog
