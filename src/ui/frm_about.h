// The About box, built from the model's About box: program title, version, the
// channel-spacing line, notes about the product and "OK".
#pragma once

#include <QDialog>
#include <string>
#include <string_view>
#include <unordered_map>

class QPushButton;

namespace pagerprog {
class AboutBox;
}

namespace pagerprog::ui {

class frmAbout final : public QDialog {
    Q_OBJECT
  public:
    explicit frmAbout(AboutBox& box, QWidget* parent = nullptr);

    QWidget* control(std::string_view name) const;

    void reject() override;

  private:
    AboutBox& box_;
    std::unordered_map<std::string, QWidget*> widgets_;
};

}  // namespace pagerprog::ui
