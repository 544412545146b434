/*
 * Builds a throwaway main window whose messages always answer Ok and whose file dialogs always
 * cancel, with no host or programming runs, runs its start-up and returns the image it ends with.
 */
#include "editor/fresh_window_image.h"

#include "editor/main_window.h"
#include "editor/window_host.h"
#include "link/host.h"

namespace pagerprog {

namespace {

class NoMessages final : public Messages {
  public:
    MessageAnswer show(std::string_view, MessageIcon, MessageButtons) override {
        return MessageAnswer::Ok;
    }
};

class NoFileDialogs final : public FileDialogs {
  public:
    std::optional<std::filesystem::path> open_file(const std::filesystem::path&,
                                                   std::string_view) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> save_file(const std::filesystem::path&,
                                                   std::string_view) override {
        return std::nullopt;
    }
};

}  // namespace

PagerImage fresh_window_image() {
    NoMessages messages;
    NullEventPump pump;
    NoFileDialogs dialogs;
    MainWindowSetup setup;
    // Keeps the result independent of any table file the start-up would otherwise load.
    setup.open_default_table = false;
    MainWindow window(setup, messages, pump, dialogs);
    window.Form_Load();
    return window.image();
}

}  // namespace pagerprog
