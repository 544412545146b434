/*
 * The main window builds one widget per control and one menu or action per menu item from the
 * model, and hands each one to the ControlBinder. It places every widget again whenever the client
 * area is resized. The constructor builds widgets, then menus, then binds the timer, then mirrors
 * the state, lays out, sets the size, and last registers itself as the model's window host.
 * Form_Load is called after construction. end_program and closeEvent share ending_, so Form_Unload
 * runs at most once, and only for a close that end_program did not start.
 */
#include "ui/form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTimer>
#include <unordered_map>

#include "editor/about_box.h"
#include "ui/control_binder.h"
#include "ui/control_widgets.h"
#include "ui/form1_style.h"
#include "ui/frm_about.h"
#include "ui/tab_background.h"
#include "ui/twips.h"

namespace pagerprog::ui {

namespace {

constexpr std::string_view kWindowName = "Form1";
constexpr int kTimer1IntervalMs = 1000;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

Form1::Form1(MainWindow& model, QWidget* parent)
    : QMainWindow(parent),
      model_(model),
      client_(new TabBackground(this)),
      binder_(std::make_unique<ControlBinder>(model, this)),
      run_dialog_([](QDialog& dialog) { dialog.exec(); }),
      timer1_(new QTimer(this)) {
    setObjectName(
        QString::fromLatin1(kWindowName.data(), static_cast<qsizetype>(kWindowName.size())));
    // The background texture also shows in the thin strips the background picture leaves.
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);
    // Small enough for any screen, large enough that every control keeps some pixels.
    client_->setMinimumSize(design_client_size() / 4);
    // The filter sees the client's resize events, which drive relayout.
    client_->installEventFilter(this);

    build_widgets();
    build_menus();
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(kTimer1IntervalMs);
    connect(timer1_, &QTimer::timeout, this, &Form1::Timer1_Timer);
    // From here on the binder starts and stops the timer as the Timer1 control is enabled or
    // disabled.
    binder_->bind_timer("Timer1", timer1_);
    binder_->mirror_all();
    relayout();
    // This resize reaches the event filter, which lays the widgets out again at the new size.
    resize_client(design_client_size());
    model_.set_window_host(this);
}

Form1::~Form1() {
    // Clearing the host keeps the model from reaching this window once it is gone.
    model_.set_window_host(nullptr);
    client_->removeEventFilter(this);
}

QSize Form1::design_client_size() {
    return twips_size(MainWindow::kDesignWidth, MainWindow::kDesignHeight);
}

void Form1::resize_client(QSize client) {
    // The menu bar's height is added, so the client area itself gets the requested size.
    resize(client.width(), client.height() + menuBar()->sizeHint().height());
}

// A control's parent widget is found by its container name only if that container was created
// earlier in controls(); otherwise the control goes straight onto the client. Every created widget
// is recorded as a possible container.
void Form1::build_widgets() {
    std::unordered_map<std::string, QWidget*> containers;
    for (const Control& control : model_.controls()) {
        QWidget* parent = client_;
        if (const auto it = containers.find(control.container); it != containers.end()) {
            parent = it->second;
        }
        QWidget* widget = create_control_widget(control, parent, form1_style(control.name));
        if (widget == nullptr) {
            continue;
        }
        containers[control.name] = widget;
        binder_->bind_widget(control.name, widget);
    }
}

// A menu item whose container is not a menu recorded so far becomes a menu of the menu bar. Any
// other item is added to its container's menu, as a separator when its text is "-", else as an
// action with its optional shortcut.
void Form1::build_menus() {
    std::unordered_map<std::string, QMenu*> menus;
    for (const Control& control : model_.controls()) {
        if (control.kind != ControlKind::MenuItem) {
            continue;
        }
        const auto parent_menu = menus.find(control.container);
        if (parent_menu == menus.end()) {
            // A menu of the menu bar.
            QMenu* menu = menuBar()->addMenu(qs(control.text));
            menu->setObjectName(qs(control.name));
            menus[control.name] = menu;
            binder_->bind_menu(control.name, menu);
            continue;
        }
        QMenu* menu = parent_menu->second;
        if (control.text == "-") {
            QAction* separator = menu->addSeparator();
            separator->setObjectName(qs(control.name));
            continue;
        }
        auto* item = new QAction(qs(control.text), menu);
        item->setObjectName(qs(control.name));
        if (!control.shortcut.empty()) {
            item->setShortcut(QKeySequence::fromString(qs(control.shortcut)));
        }
        menu->addAction(item);
        binder_->bind_action(control.name, item);
    }
}

QWidget* Form1::control(std::string_view name) const {
    return binder_->widget(name);
}

QAction* Form1::menu_item(std::string_view name) const {
    return binder_->action(name);
}

void Form1::Form_Load() {
    model_.Form_Load();
    // The window opens with the focus on the background, so no box starts out being
    // edited (entering a box clears it).
    if (model_.focused().empty()) {
        // picTabBack takes the focus only when the model's Form_Load left it with none.
        model_.focus("picTabBack");
    }
    binder_->mirror_all();
    relayout();
}

void Form1::Timer1_Timer() {
    // Ticks do nothing while no handler is set or after the model has ended.
    if (timer1_handler_ && !model_.ended()) {
        timer1_handler_();
    }
}

void Form1::set_caption_suffix(const QString& suffix) {
    binder_->set_caption_suffix(suffix);
}

void Form1::relayout() {
    // The client's pixel size is turned into twips and compared with the design size to give the
    // scale factors.
    const ScaleFactors scale =
        scale_factors(client_->width() * kTwipsPerPixel, client_->height() * kTwipsPerPixel,
                      MainWindow::kDesignWidth, MainWindow::kDesignHeight);
    for (const Control& control : model_.controls()) {
        // Controls without a widget, such as menu items and timers, give null here, and
        // place_control ignores null.
        place_control(binder_->widget(control.name), control, scale, form1_style(control.name));
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) {
        relayout();
    }
    // The event is passed on, never consumed.
    return QMainWindow::eventFilter(watched, event);
}

void Form1::show_about(AboutBox& box) {
    frmAbout about(box, this);
    run_dialog_(about);
}

void Form1::end_program() {
    // A second call, or a call during a close already under way, does nothing.
    if (ending_) {
        return;
    }
    ending_ = true;
    close();
}

void Form1::closeEvent(QCloseEvent* event) {
    // A close that end_program did not start, such as the person closing the window, runs the
    // model's unload once. The close is then always accepted.
    if (!ending_) {
        ending_ = true;
        model_.Form_Unload();
    }
    event->accept();
}

}  // namespace pagerprog::ui
