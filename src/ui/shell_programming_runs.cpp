#include "ui/shell_programming_runs.h"

#include <QLabel>
#include <QTimer>

#include "image/messages.h"
#include "ui/form2.h"

namespace pagerprog::ui {

ShellProgrammingRuns::ShellProgrammingRuns(Messages& messages, QWidget* parent)
    : messages_(messages), parent_(parent) {}

void ShellProgrammingRuns::run(PagerCommand /*command*/) {
    Form2 dialog(parent_.data());
    // The dialog acts once it is on the screen, as a programming run would.
    QTimer::singleShot(0, &dialog, [this, &dialog] {
        messages_.show(msg::kNoProgrammerLink, MessageIcon::Warning);
        if (on_shown_) {
            on_shown_(dialog);
        }
        dialog.accept();
    });
    dialog.exec();
}

}  // namespace pagerprog::ui
