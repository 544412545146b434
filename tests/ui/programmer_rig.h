// A program's main window wired to its link exactly as the program wires it, on the
// simulated board of its link kind, with a fake clock so that no wait costs real time.
// Message boxes are recorded; the programming dialog is the real Qt dialog, whose modal
// loop ends by itself at the end of a run (the test presses its buttons in between).
#pragma once

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/link_stack.h"
#include "app/programmer_window.h"
#include "editor/link_programming_runs.h"
#include "editor/main_window.h"
#include "link/fake_clock.h"
#include "recording_messages.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/qt_dialog_host.h"
#include "ui/qt_event_pump.h"

namespace pagerprog::ui::test {

// The GUI's event pump, with a look at the windows each time a transfer lets events run.
class WatchingPump final : public EventPump {
  public:
    void pump() override {
        inner.pump();
        if (during) {
            during();
        }
    }
    QtEventPump inner;
    std::function<void()> during;
};

struct ProgrammerRig {
    QTemporaryDir dir;  // the program's folder: no default.tbl in it
    RecordingMessages messages;
    WatchingPump pump;
    PreparedFileDialogs dialogs;
    FakeClock clock;
    std::unique_ptr<setup::LinkStack> stack;
    std::unique_ptr<app::ProgrammerWindow> program;

    explicit ProgrammerRig(LinkKind kind) {
        app::AppOptions options;
        options.simulate = true;
        setup::LinkStackSettings settings;
        settings.clock = &clock;
        settings.usb_sleep = [this](std::int64_t ns) { clock.advance_ns(ns); };
        setup::LinkStack::Result built =
            app::build_link_stack(kind, options, messages, pump, settings);
        stack = std::move(built.stack);
        if (!stack) {
            return;
        }
        program = std::make_unique<app::ProgrammerWindow>(*stack, messages, pump, dialogs,
                                                          dir.path().toStdString());
        program->Form_Load();
        window().show();
        QApplication::setActiveWindow(&window());
    }

    Form1& window() { return program->window(); }
    MainWindow& model() { return program->model(); }
    QtDialogHost& host() { return program->dialog_host(); }
    LinkProgrammingRuns& runs() { return program->runs(); }

    template <typename W>
    W* get(const char* name) {
        return qobject_cast<W*>(window().control(name));
    }

    // A Pager menu command as the person picks it from the menu.
    void pick(const char* item) { window().menu_item(item)->trigger(); }

    // Replaces the text of a box as a person does: click into it (which clears it) and
    // type; with `leave`, Enter then moves on and the box checks its entry.
    void type_into(const char* box, const QString& text, bool leave = true) {
        auto* edit = get<QLineEdit>(box);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, text);
        if (leave) {
            QTest::keyClick(edit, Qt::Key_Return);
        }
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> all;
        for (const ShownMessage& m : messages.shown) {
            all.push_back(m.text);
        }
        return all;
    }
};

// The window's "Pager" menu as the menu bar shows it.
inline QMenu* pager_menu(Form1& window) {
    return window.findChild<QMenu*>(QStringLiteral("mnuPager"));
}

}  // namespace pagerprog::ui::test
