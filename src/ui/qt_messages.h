// Message boxes of the program shown as Qt message boxes.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "link/host.h"

namespace pagerprog::ui {

class QtMessages final : public Messages {
  public:
    // `title` is the application's title; `parent` (may be null) centres the box.
    explicit QtMessages(QString title, QWidget* parent = nullptr);

    void set_title(QString title) { title_ = std::move(title); }
    void set_parent(QWidget* parent) { parent_ = parent; }
    const QString& title() const { return title_; }

    MessageAnswer show(std::string_view text, MessageIcon icon,
                       MessageButtons buttons = MessageButtons::Ok) override;

  private:
    QString title_;
    QPointer<QWidget> parent_;
};

}  // namespace pagerprog::ui
