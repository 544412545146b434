// The main window: the model's controls as widgets on the textured background, the two
// tab pages, the menus and the proportional resize. Everything the window does is the
// model's; this class shows it and hands it what the person does.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string_view>

#include "editor/main_window.h"
#include "editor/window_host.h"

class QDialog;
class QTimer;

namespace pagerprog::ui {

class ControlBinder;

class Form1 final : public QMainWindow, public WindowHost {
    Q_OBJECT
  public:
    // Runs a modal dialog (the About box) and returns when it has closed.
    using DialogRunner = std::function<void(QDialog&)>;

    explicit Form1(MainWindow& model, QWidget* parent = nullptr);
    ~Form1() override;

    // The window's start-up: the model loads (image, ranges, default.tbl) and every
    // widget shows the outcome.
    void Form_Load();

    QWidget* control(std::string_view name) const;
    QAction* menu_item(std::string_view name) const;
    // The inner area that the design's 9510 x 6690 twips describe.
    QWidget* client() const { return client_; }
    ControlBinder& binder() { return *binder_; }
    void set_dialog_runner(DialogRunner runner) { run_dialog_ = std::move(runner); }

    // The connection-polling timer: 1000 ms, running while the model's Timer1 is enabled.
    QTimer* Timer1() const { return timer1_; }
    // What a tick of Timer1 does (the USB connection polling); nothing by default.
    void set_Timer1_handler(std::function<void()> handler) { timer1_handler_ = std::move(handler); }
    // One tick of Timer1, as the timer gives it.
    void Timer1_Timer();
    // Shown after the model's caption in the title bar, e.g. " (simulated board)".
    void set_caption_suffix(const QString& suffix);

    // Client size in pixels at design size.
    static QSize design_client_size();
    // Resizes the window so that its inner area is `client` pixels.
    void resize_client(QSize client);

    void show_about(AboutBox& box) override;
    void end_program() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build_widgets();
    void build_menus();
    void relayout();

    MainWindow& model_;
    QWidget* client_;
    std::unique_ptr<ControlBinder> binder_;
    DialogRunner run_dialog_;
    QTimer* timer1_;
    std::function<void()> timer1_handler_;
    bool ending_ = false;
};

}  // namespace pagerprog::ui
