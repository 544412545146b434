// A main window model with recording hosts, in a folder of its own that stands for the
// program's directory.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/main_window.h"
#include "support/counting_pump.h"
#include "support/recording_messages.h"

namespace pagerprog::test {

namespace fs = std::filesystem;

// Hands out the queued answers; an exhausted queue cancels.
class FakeFileDialogs final : public FileDialogs {
  public:
    // Each dialog draws from its own queue, so a test can script opens and saves separately.
    std::optional<fs::path> open_file(const fs::path& initial_dir,
                                      std::string_view filter) override {
        return next(initial_dir, filter, opens);
    }
    std::optional<fs::path> save_file(const fs::path& initial_dir,
                                      std::string_view filter) override {
        return next(initial_dir, filter, saves);
    }

    std::deque<std::optional<fs::path>> opens;
    std::deque<std::optional<fs::path>> saves;
    // Counts every dialog shown, cancelled ones included.
    int calls = 0;
    // Directory and filter passed to the latest dialog, so tests can check what the window asked
    // for.
    fs::path last_dir;
    std::string last_filter;

  private:
    std::optional<fs::path> next(const fs::path& dir, std::string_view filter,
                                 std::deque<std::optional<fs::path>>& queue) {
        // Recorded before the queue is checked, so a dialog with an empty queue still counts as a
        // call.
        ++calls;
        last_dir = dir;
        last_filter = filter;
        if (queue.empty())
            return std::nullopt;
        auto p = queue.front();
        queue.pop_front();
        return p;
    }
};

class FakeRuns final : public ProgrammingRuns {
  public:
    void prepare() override { ++prepared; }
    // Records whether the window had its start-up detection flag set when detection ran. Until
    // start() sets the window, this reads as false.
    bool detect_programmer() override {
        detected_during_startup = window != nullptr && window->state().StartupDetect;
        return true;
    }
    void run(PagerCommand command) override { commands.push_back(command); }

    MainWindow* window = nullptr;
    int prepared = 0;
    bool detected_during_startup = false;
    std::vector<PagerCommand> commands;
};

class FakeWindowHost final : public WindowHost {
  public:
    // Reads the three labels, then closes the box at once through its OK handler, so About never
    // waits. The box must hold all three labels, because the results of find are used as they are.
    void show_about(AboutBox& box) override {
        ++abouts;
        title = box.find("lblTitle")->text;
        spacing = box.find("Label3")->text;
        version = box.find("lblVersion")->text;
        box.cmdOK_Click();
    }
    void end_program() override { ++ends; }

    int abouts = 0;
    int ends = 0;
    std::string title, spacing, version;
};

class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Names of parameterized tests contain '/', for example Cases/BoxTyping, which would
        // otherwise split the folder name into nested folders.
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        dir_ = fs::temp_directory_path() / ("pagerprog-editor-" + name);
        // Clears any folder left from an earlier run, so an old default.tbl can't be loaded during
        // start-up.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // Gives the owner full rights again before removal. The error_code overloads keep TearDown
        // from throwing if removal fails.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Builds the window and runs its start-up.
    MainWindow& start(LinkKind kind = LinkKind::Lpt) {
        // Calling start again replaces the window over the same folder, as a fresh run of the
        // program would.
        MainWindowSetup setup;
        setup.link_kind = kind;
        setup.app_dir = dir_;
        // The window is given references to the fixture's hosts, which are declared before window_
        // and so outlive it.
        window_ = std::make_unique<MainWindow>(setup, messages_, pump_, dialogs_, &host_, &runs_);
        // Set before Form_Load, because FakeRuns reads the window's state if the programmer is
        // detected during start-up.
        runs_.window = window_.get();
        window_->Form_Load();
        return *window_;
    }
    MainWindow& w() { return *window_; }
    // Brings the tab page that holds `name` to the front, as a person presses its tab.
    void show_page_of(std::string_view name) {
        // An empty page name means the control sits on no tab, so nothing is clicked.
        const std::string page = window_->tab_page(name);
        if (!page.empty() && window_->active_page() != page) {
            ASSERT_TRUE(window_->click(MainWindow::tab_button(page)));
        }
    }

    const Control& ctl(std::string_view name) {
        const Control* c = window_->find(name);
        if (c == nullptr) {
            ADD_FAILURE() << "no control " << name;
            // A shared blank control lets the test go on after the failure has been recorded.
            static const Control none;
            return none;
        }
        return *c;
    }
    std::uint8_t byte(int index) const { return window_->image()[static_cast<std::size_t>(index)]; }

    void write_file(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::uint8_t> read_file(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        // Reads the whole file as raw bytes.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
    RecordingMessages messages_;
    CountingPump pump_;
    FakeFileDialogs dialogs_;
    FakeRuns runs_;
    FakeWindowHost host_;
    // Declared last so it is destroyed first, while the hosts it refers to still exist.
    std::unique_ptr<MainWindow> window_;
};

}  // namespace pagerprog::test
