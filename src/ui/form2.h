// The programming dialog "Pager Program": capcode labels, activity text, progress bar
// and the two buttons of the auto-increase run. This class is the dialog's look; what a
// run does is decided outside and drives it through these controls.
#pragma once

#include <QDialog>

#include "link/progress_view.h"

class QLabel;
class QPushButton;

namespace pagerprog::ui {

class ClampedProgressBar;

class Form2 final : public QDialog, public ProgressView {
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

    // The progress bar and activity text as a link drives them during a transfer.
    void set_pb1_position(int position) override;
    void set_pb1_maximum(int maximum) override;
    void set_pb1_colour(BarColour colour) override;
    void set_pb1_visible(bool visible) override;
    void set_label1_text(std::string_view text) override;

  private:
    QLabel* lblAuto1_;
    QLabel* lblAuto2_;
    QLabel* Label1_;
    ClampedProgressBar* PB1_;
    QPushButton* cmdWrite_;
    QPushButton* cmdExit_;
};

}  // namespace pagerprog::ui
