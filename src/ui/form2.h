// The programming dialog "Pager Program": capcode labels, activity text, progress bar
// and the two buttons of the auto-increase run. This class is the dialog's look; what a
// run does is decided outside and drives it through these controls.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace pagerprog::ui {

class ClampedProgressBar;

class Form2 final : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kProgressMaximum = 76;

    explicit Form2(QWidget* parent = nullptr);

    QLabel* lblAuto1() const { return lblAuto1_; }
    QLabel* lblAuto2() const { return lblAuto2_; }
    QLabel* Label1() const { return Label1_; }
    ClampedProgressBar* PB1() const { return PB1_; }
    QPushButton* cmdWrite() const { return cmdWrite_; }
    QPushButton* cmdExit() const { return cmdExit_; }

    // Back to the design state: labels, buttons and bar hidden, activity text empty.
    void reset_to_design();

  private:
    QLabel* lblAuto1_;
    QLabel* lblAuto2_;
    QLabel* Label1_;
    ClampedProgressBar* PB1_;
    QPushButton* cmdWrite_;
    QPushButton* cmdExit_;
};

}  // namespace pagerprog::ui
