// The programming dialog "Pager Program": capcode labels, activity text, progress bar
// and the two buttons of the auto-increase run, laid out from the dialog's design table.
// This class is the dialog's look only; Form2Binder shows the dialog model on it and
// hands it the person's presses.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "editor/programming_dialog_design.h"

class QLabel;
class QPushButton;

namespace pagerprog::ui {

class ClampedProgressBar;

class Form2 final : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kProgressMaximum = kPB1DesignMaximum;

    explicit Form2(QWidget* parent = nullptr);

    QLabel* lblAuto1() const { return lblAuto1_; }
    QLabel* lblAuto2() const { return lblAuto2_; }
    QLabel* Label1() const { return Label1_; }
    ClampedProgressBar* PB1() const { return PB1_; }
    QPushButton* cmdWrite() const { return cmdWrite_; }
    QPushButton* cmdExit() const { return cmdExit_; }
    // The widget of a control of the dialog by its name ("lblAuto1" ... "cmdExit").
    QWidget* control(std::string_view name) const;

    // Back to the design state: labels, buttons and bar hidden, activity text empty.
    void reset_to_design();

    // The close box asks `handler` instead of closing; the handler closes the dialog
    // (done()) when the run lets it go. Without a handler the close box just closes.
    void set_close_request(std::function<void()> handler) { close_request_ = std::move(handler); }

    // The progress bar and activity text, as the binder mirrors them from the model.
    void set_pb1_position(int position);
    void set_pb1_maximum(int maximum);
    void set_pb1_colour(BarColour colour);
    void set_pb1_visible(bool visible);
    void set_label1_text(std::string_view text);

    // The close box (and anything else that rejects the dialog).
    void reject() override;

  protected:
    // The dialog has no cancel button: Esc does nothing, as on the original dialog.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QLabel* lblAuto1_ = nullptr;
    QLabel* lblAuto2_ = nullptr;
    QLabel* Label1_ = nullptr;
    ClampedProgressBar* PB1_ = nullptr;
    QPushButton* cmdWrite_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
    std::unordered_map<std::string, QWidget*> widgets_;
    std::function<void()> close_request_;
};

}  // namespace pagerprog::ui
