// The programs as a technician starts them from the desktop: with a table file as their
// argument (`pagerprog FILE.tbl`), and installed in the system's bin folder, where
// "default.tbl" and the file dialogs' first folder move to the user's data folder.
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/link_stack.h"
#include "app/programmer_window.h"
#include "app/table_folder.h"
#include "editor/fresh_window_image.h"
#include "editor/main_window.h"
#include "editor/window_caption.h"
#include "image/messages.h"
#include "image/table_file.h"
#include "link/fake_clock.h"
#include "programmer_rig.h"
#include "recording_messages.h"
#include "ui/form1.h"
#include "ui/qt_event_pump.h"

using namespace pagerprog;
using namespace pagerprog::ui;
using namespace pagerprog::ui::test;
namespace fs = std::filesystem;

namespace {

using Environment = std::map<std::string, std::string>;

// Returns a getenv-like lookup that gives nullptr for unset names. The lambda holds `values` by
// reference, so the map must outlive every call to the returned function; each test keeps its
// Environment alive for as long as table_folder runs.
std::function<const char*(const char*)> environment(const Environment& values) {
    return [&values](const char* name) -> const char* {
        const auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    };
}

// An image the start-up never shows: range "400-499MHz" (byte 0x30 = 4) and capcode 1
// changed, written as a table file.
PagerImage table_image() {
    PagerImage image = fresh_window_image();
    image[0x30] = 4;
    // XOR with a nonzero constant always changes the byte. The written image therefore differs
    // from the fresh window image, and an image loaded from the file cannot be mistaken for the
    // start-up one.
    image[0x0A] = static_cast<std::uint8_t>(image[0x0A] ^ 0x5A);
    return image;
}

// Reports 0 instead of throwing when the file is missing or unreadable. A size check against 78
// then fails cleanly rather than aborting the test.
std::uintmax_t size_of(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

// A program whose window starts with `app_dir` as its folder, as main() starts it.
struct StartedProgram {
    // Declaration order matters: members are destroyed in reverse, so `program` and `stack` go
    // first while the clock, pump and messages they were handed still exist.
    RecordingMessages messages;
    QtEventPump pump;
    PreparedFileDialogs dialogs;
    FakeClock clock;
    std::unique_ptr<setup::LinkStack> stack;
    std::unique_ptr<app::ProgrammerWindow> program;

    explicit StartedProgram(const fs::path& app_dir) {
        app::AppOptions options;
        // `simulate` makes build_link_stack put a simulated board behind the link, so no real port
        // is touched.
        options.simulate = true;
        setup::LinkStackSettings settings;
        // The link stack gets this member clock; it stays valid because `clock` is declared before
        // `stack` and destroyed after it.
        settings.clock = &clock;
        setup::LinkStack::Result built =
            app::build_link_stack(LinkKind::Lpt, options, messages, pump, settings);
        stack = std::move(built.stack);
        program = std::make_unique<app::ProgrammerWindow>(*stack, messages, pump, dialogs, app_dir);
        // Runs the start-up as main() does. It needs the window already built on the stack, and it
        // is what loads default.tbl from `app_dir` if one is there.
        program->Form_Load();
    }
    MainWindow& model() { return program->model(); }
};

}  // namespace

class InstalledProgramTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row gives argv, whether parsing succeeds, and the table file expected. The file may
    // stand before or after options, and a single extra name ("two files") is refused.
    void file_argument_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("file");
        QTest::newRow("none") << QStringList{"pagerprog"} << true << "";
        QTest::newRow("a file") << QStringList{"pagerprog", "site 7.tbl"} << true << "site 7.tbl";
        QTest::newRow("a file after options")
            << QStringList{"pagerprog", "--simulate", "--trace", "t.txt", "/home/t/a.tbl"} << true
            << "/home/t/a.tbl";
        QTest::newRow("a file before options")
            << QStringList{"pagerprog", "a.tbl", "--simulate"} << true << "a.tbl";
        // "--" ends option parsing, so a name starting with dashes is still taken as the file.
        QTest::newRow("after --") << QStringList{"pagerprog", "--", "--odd.tbl"} << true
                                  << "--odd.tbl";
        QTest::newRow("two files") << QStringList{"pagerprog", "a.tbl", "b.tbl"} << false << "";
    }
    void file_argument() {
        QFETCH(QStringList, args);
        QFETCH(bool, ok);
        QFETCH(QString, file);
        const app::ParsedOptions parsed = app::parse_app_options(args, LinkKind::Lpt);
        QCOMPARE(parsed.ok, ok);
        // On failure only the message is checked; it names the second, surplus file, here "b.tbl".
        if (!ok) {
            QCOMPARE(parsed.message, QStringLiteral("Unexpected argument: b.tbl"));
            return;
        }
        QCOMPARE(parsed.options.table_file, file);
        // `--simulate` must be recognised wherever the file stands among the arguments.
        QCOMPARE(parsed.options.simulate, args.contains(QStringLiteral("--simulate")));
    }

    void help_names_the_file_argument() {
        const app::ParsedOptions help =
            app::parse_app_options({"pagerprog", "--help"}, LinkKind::Lpt);
        QVERIFY(help.exit_now);
        QVERIFY2(help.message.contains(QLatin1String("[options] [FILE]")),
                 qPrintable(help.message));
        QVERIFY(help.message.contains(QLatin1String("FILE                  Table file to open")));
    }

    // The window starts as always, then opens FILE as File > Open opens a chosen file.
    void file_argument_is_opened_as_open_does() {
        ProgrammerRig rig(LinkKind::Lpt);
        QVERIFY(rig.program);
        const fs::path file = fs::path(rig.dir.path().toStdString()) / "site 7.tbl";
        // The file name has a space in it, which checks that paths with spaces survive opening and
        // the caption.
        QVERIFY(write_table_file(file, table_image(), 1, 3).ok);

        QVERIFY(rig.model().open_file(file));
        QVERIFY(rig.messages.shown.empty());
        QCOMPARE(rig.model().image(), table_image());
        QCOMPARE(rig.get<QComboBox>("cboDefault")->currentText(), QStringLiteral("400-499MHz"));
        const std::string caption =
            std::string(startup_caption(LinkKind::Lpt)) + " - [" + file.string() + "]";
        QCOMPARE(rig.model().caption(), caption);
        QVERIFY(rig.window().windowTitle().contains(QString::fromStdString(file.string())));
        // It is now the current file: "Save " writes it, not default.tbl.
        QVERIFY(fs::remove(file));
        rig.pick("mnuSave");
        QCOMPARE(size_of(file), std::uintmax_t{78});
        // Save must not fall back to default.tbl in the rig's folder.
        QVERIFY(!fs::exists(fs::path(rig.dir.path().toStdString()) / msg::kDefaultTableName));
    }

    void file_argument_that_cannot_be_read_leaves_the_window_as_it_was() {
        ProgrammerRig rig(LinkKind::Lpt);
        QVERIFY(rig.program);
        const fs::path missing = fs::path(rig.dir.path().toStdString()) / "missing.tbl";
        const std::string caption = rig.model().caption();
        const PagerImage image = rig.model().image();

        // A missing file makes open_file return false and show exactly one message. The rfind(...,
        // 0) == 0 test means the text starts with kCouldNotOpen followed by the path.
        QVERIFY(!rig.model().open_file(missing));
        QCOMPARE(rig.messages.shown.size(), std::size_t{1});
        QVERIFY2(rig.messages.shown[0].text.rfind(
                     std::string(msg::kCouldNotOpen) + missing.string(), 0) == 0,
                 rig.messages.shown[0].text.c_str());
        QCOMPARE(rig.model().caption(), caption);
        QCOMPARE(rig.model().image(), image);
        // The current file stays default.tbl in the program folder, as it was before the failed
        // open.
        QCOMPARE(rig.model().state().TableFileName,
                 fs::path(rig.dir.path().toStdString()) / msg::kDefaultTableName);
    }

    void table_folder_data() {
        QTest::addColumn<bool>("installed");  // the program lies in the install bin folder
        QTest::addColumn<QString>("xdg_data_home");
        QTest::addColumn<QString>("home");
        // "@" in the environment values is replaced by the temporary folder. Paths like "/x/data"
        // are absolute but outside it, which shows the build tree ignores the environment.
        QTest::addColumn<QString>("expected");  // relative to the test's folder; "=" the program's
        QTest::newRow("build tree") << false << "/x/data"
                                    << "/x/home"
                                    << "=";
        QTest::newRow("installed, XDG_DATA_HOME") << true << "@/data"
                                                  << "@/home"
                                                  << "data/pagerprog";
        QTest::newRow("installed, HOME only") << true << ""
                                              << "@/home"
                                              << "home/.local/share/pagerprog";
        // A relative XDG_DATA_HOME is skipped, so HOME's ".local/share" is used instead. For
        // example, HOME "@/home" gives <tmp>/home/.local/share/pagerprog.
        QTest::newRow("installed, relative XDG_DATA_HOME is ignored")
            << true << "data"
            << "@/home"
            << "home/.local/share/pagerprog";
        // Installed with neither variable set, the program folder is kept and an error is
        // reported.
        QTest::newRow("installed, neither") << true << ""
                                            << ""
                                            << "=";
    }
    void table_folder() {
        QFETCH(bool, installed);
        QFETCH(QString, xdg_data_home);
        QFETCH(QString, home);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const fs::path root = dir.path().toStdString();
        const fs::path bindir = root / "usr" / "bin";
        const fs::path build = root / "build" / "src" / "app";
        fs::create_directories(bindir);
        fs::create_directories(build);
        const auto here = [&](const QString& value) {
            // Copies `value` before replace(), because QString::replace modifies the string in
            // place.
            return QString(value).replace(QLatin1String("@"), dir.path()).toStdString();
        };
        Environment env;
        // Unset rows leave the variable out of the map entirely, so the lookup returns nullptr
        // rather than an empty string.
        if (!xdg_data_home.isEmpty())
            env["XDG_DATA_HOME"] = here(xdg_data_home);
        if (!home.isEmpty())
            env["HOME"] = here(home);
        const fs::path program_dir = installed ? bindir : build;

        const app::TableFolder folder = app::table_folder(program_dir, bindir, environment(env));
        QCOMPARE(folder.installed, installed);
        // "=" rows: the folder is the program's own. An error is expected exactly when the program
        // is installed, since an installed program has no usable data folder there.
        if (expected == QLatin1String("=")) {
            QCOMPARE(folder.path, program_dir);
            QCOMPARE(folder.error.empty(), !installed);
            return;
        }
        // `expected` is relative to the temporary root. "data/pagerprog" with XDG_DATA_HOME
        // "@/data" means <tmp>/data/pagerprog.
        QCOMPARE(folder.path, root / expected.toStdString());
        QVERIFY2(folder.error.empty(), folder.error.c_str());
        QVERIFY(fs::is_directory(folder.path));  // created, parents too
    }

    // The installed folder however the program is reached: through a link to the bin
    // folder (as the merged /usr's /bin), or named with a trailing separator.
    void installed_bin_folder_is_recognised_through_links() {
        QTemporaryDir dir;
        const fs::path root = dir.path().toStdString();
        fs::create_directories(root / "usr" / "bin");
        // The link target "usr/bin" is relative, so it resolves inside the temporary root as
        // <root>/usr/bin.
        fs::create_directory_symlink("usr/bin", root / "bin");
        Environment env{{"HOME", (root / "home").string()}};
        QVERIFY(app::table_folder(root / "bin", root / "usr" / "bin", environment(env)).installed);
        // The roles are swapped and the bin folder is named through the link with a trailing "/".
        // Recognition must still hold either way round.
        QVERIFY(app::table_folder(root / "usr" / "bin", root / "bin/", environment(env)).installed);
        // A bin folder that is not there (a build configured for another prefix).
        QVERIFY(!app::table_folder(root / "usr" / "bin", root / "opt" / "bin", environment(env))
                     .installed);
    }

    // The mend: installed in a bin folder, "Save " right after start-up writes default.tbl
    // into the user's data folder (the bin folder is no place for it), and the next start
    // loads it from there.
    void save_after_start_up_of_an_installed_program_uses_the_users_folder() {
        QTemporaryDir dir;
        const fs::path root = dir.path().toStdString();
        const fs::path bindir = root / "usr" / "bin";
        fs::create_directories(bindir);
        const Environment env{{"HOME", (root / "home" / "tech").string()}};
        const fs::path data = root / "home" / "tech" / ".local" / "share" / "pagerprog";

        // Only HOME is set, so the folder comes out as <HOME>/.local/share/pagerprog, created by
        // table_folder.
        const app::TableFolder folder = app::table_folder(bindir, bindir, environment(env));
        {
            // The inner scope destroys the first program before the file is checked and the second
            // program starts.
            StartedProgram first(folder.path);
            QCOMPARE(first.model().state().AppDir, data);
            // "Save " right after start-up writes to the current file, which is still default.tbl
            // in AppDir.
            first.model().menu("mnuSave");
            QVERIFY(first.messages.shown.empty());
        }
        QCOMPARE(size_of(data / msg::kDefaultTableName), std::uintmax_t{78});
        QVERIFY(!fs::exists(bindir / msg::kDefaultTableName));

        // A fresh start loads the saved default.tbl, and the caption shows its full path in the
        // data folder.
        StartedProgram second(app::table_folder(bindir, bindir, environment(env)).path);
        QCOMPARE(second.model().caption(), std::string(startup_caption(LinkKind::Lpt)) + " - [" +
                                               (data / msg::kDefaultTableName).string() + "]");
    }
};

QTEST_MAIN(InstalledProgramTest)
#include "installed_program_test.moc"
