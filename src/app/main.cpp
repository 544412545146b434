// Entry point of pagerprog (parallel-port board) and pagerprog-usb (USB-serial board).
// The two programs differ only in the link kind they are built with.
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/app_options.h"
#include "app/link_stack.h"
#include "app/programmer_window.h"
#include "app/table_folder.h"
#include "editor/main_window.h"
#include "editor/window_caption.h"
#include "link/programmer_link.h"
#include "ui/form1.h"
#include "ui/qt_dialog_host.h"
#include "ui/qt_event_pump.h"
#include "ui/qt_file_dialogs.h"
#include "ui/qt_messages.h"

namespace {

#if PAGERPROG_LINK_USB
constexpr pagerprog::LinkKind kLinkKind = pagerprog::LinkKind::Usb;
#else
constexpr pagerprog::LinkKind kLinkKind = pagerprog::LinkKind::Lpt;
#endif

}  // namespace

int main(int argc, char* argv[]) {
    using namespace pagerprog;

    const QString name =
        kLinkKind == LinkKind::Usb ? QStringLiteral("pagerprog-usb") : QStringLiteral("pagerprog");

    // --help and --version are answered before any window system is needed, so they work
    // on a machine without a display too.
    {
        QCoreApplication probe(argc, argv);
        QCoreApplication::setApplicationName(name);
        const app::ParsedOptions early =
            app::parse_app_options(QCoreApplication::arguments(), kLinkKind);
        if (early.exit_now) {
            std::fputs(qPrintable(early.message), stdout);
            return 0;
        }
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(name);
    QApplication::setApplicationVersion(QStringLiteral(PAGERPROG_VERSION));
    // The desktop entry of the same name and the installed icon (none in a build tree).
    QGuiApplication::setDesktopFileName(name);
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("pagerprog")));
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
    }
    // The toolkit has taken its own options (-platform, -style, ...) out of the list.
    const app::ParsedOptions parsed = app::parse_app_options(QApplication::arguments(), kLinkKind);
    if (!parsed.ok) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(parsed.message));
        return 2;
    }

    // Message boxes carry the application's title: the window's start-up caption.
    ui::QtMessages messages(QString::fromStdString(startup_caption(kLinkKind)));
    ui::QtEventPump pump;
    ui::QtFileDialogs dialogs;

    setup::LinkStack::Result built =
        app::build_link_stack(kLinkKind, parsed.options, messages, pump);
    if (!built.stack) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), built.error.c_str());
        return 2;
    }

    if (parsed.options.verbose) {
        built.stack->link().set_timing_log([&name](std::string_view line) {
            std::fprintf(stderr, "%s: %.*s\n", qPrintable(name), static_cast<int>(line.size()),
                         line.data());
        });
    }

    // Installed, "default.tbl" and the file dialogs' first folder are in the user's data
    // folder; from a build tree, beside the program.
    const app::TableFolder folder =
        app::table_folder(std::filesystem::path(QApplication::applicationDirPath().toStdString()),
                          std::filesystem::path(PAGERPROG_INSTALL_BINDIR),
                          [](const char* variable) { return std::getenv(variable); });
    if (!folder.error.empty()) {
        std::fprintf(stderr, "%s: no folder for table files: %s\n", qPrintable(name),
                     folder.error.c_str());
    }
    app::ProgrammerWindow program(*built.stack, messages, pump, dialogs, folder.path);
    ui::Form1& window = program.window();
    messages.set_parent(&window);
    messages.set_explanation(
        [&program](std::string_view text) { return program.explanation(text); });
    dialogs.set_parent(&window);
    program.dialog_host().set_messages(&messages);

    program.Form_Load();
    if (program.model().ended()) {
        return 0;
    }
    window.show();
    if (!parsed.options.table_file.isEmpty()) {
        program.model().open_file(
            QFileInfo(parsed.options.table_file).absoluteFilePath().toStdString());
    }
    return QApplication::exec();
}
