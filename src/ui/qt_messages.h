// Message boxes of the program shown as Qt message boxes.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

#include "link/host.h"

class QMessageBox;

namespace pagerprog::ui {

class QtMessages final : public Messages {
  public:
    // Further words for a message (why the hardware could not be reached, ...), shown
    // under the message's own text; empty for none.
    using Explanation = std::function<std::string(std::string_view text)>;
    // Runs the box and returns the button pressed (QMessageBox::StandardButton); the
    // default runs it modally. Tests look at the box instead.
    using BoxRunner = std::function<int(QMessageBox& box)>;

    // `title` is the application's title; `parent` (may be null) centres the box.
    explicit QtMessages(QString title, QWidget* parent = nullptr);

    void set_title(QString title) { title_ = std::move(title); }
    void set_parent(QWidget* parent) { parent_ = parent; }
    QWidget* parent() const { return parent_.data(); }
    const QString& title() const { return title_; }
    void set_explanation(Explanation explanation) { explanation_ = std::move(explanation); }
    void set_box_runner(BoxRunner runner) { run_box_ = std::move(runner); }

    MessageAnswer show(std::string_view text, MessageIcon icon,
                       MessageButtons buttons = MessageButtons::Ok) override;

  private:
    QString title_;
    QPointer<QWidget> parent_;
    Explanation explanation_;
    BoxRunner run_box_;
};

}  // namespace pagerprog::ui
