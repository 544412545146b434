// Binds the main window's widgets to the editor model by control name: what the person
// does goes to the model as events, and every change the model reports is shown on the
// widgets. The model owns the focus; Qt's focus follows it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>

#include "editor/main_window.h"
#include "editor/model_observer.h"

class QAction;
class QKeyEvent;
class QMenu;
class QTimer;
class QWidget;

namespace pagerprog::ui {

class ControlBinder final : public QObject, public ModelObserver {
    Q_OBJECT
  public:
    // `window` is the top-level widget whose title shows the window's caption.
    ControlBinder(MainWindow& model, QWidget* window, QObject* parent = nullptr);
    ~ControlBinder() override;

    // Binds a widget to the control of the same name (events in, state out).
    void bind_widget(const std::string& name, QWidget* widget);
    void bind_action(const std::string& name, QAction* action);
    void bind_menu(const std::string& name, QMenu* menu);
    // A timer runs exactly while its control is enabled.
    void bind_timer(const std::string& name, QTimer* timer);
    // Text shown after the model's caption in the window title (" (simulated board)").
    void set_caption_suffix(const QString& suffix);

    QWidget* widget(std::string_view name) const;
    QAction* action(std::string_view name) const;

    // Shows every control's state, the stacking order and the model's focus.
    void mirror_all();
    void mirror(const std::string& name);
    // Puts Qt's keyboard focus where the model has it.
    void follow_model_focus();

    void control_changed(const std::string& name) override;
    void focus_changed(const std::string& name) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void connect_user_signals(const std::string& name, QWidget* widget);
    bool on_focus_in(const std::string& name, QEvent* event);
    bool on_key_press(const std::string& name, QWidget* widget, QEvent* event);
    // A menu shortcut that must reach its menu item even from inside a text box.
    bool menu_beats_box(QKeyEvent* key) const;
    void after_user_event(const std::string& name);
    void restack(const std::string& container);
    // Shows the control on its widget, hidden while it lies behind another control.
    void show_on_widget(QWidget* target, const Control& control);
    // Shows or hides the controls of `container` as they come to lie in front or behind.
    void show_front(const std::string& container);
    bool in_front(const Control& control) const;
    void mirror_action(const std::string& name);
    std::string name_of(QObject* object) const;

    MainWindow& model_;
    QPointer<QWidget> window_;
    std::unordered_map<std::string, QPointer<QWidget>> widgets_;
    std::unordered_map<std::string, QPointer<QAction>> actions_;
    std::unordered_map<std::string, QPointer<QMenu>> menus_;
    std::unordered_map<std::string, QPointer<QTimer>> timers_;
    QString caption_suffix_;
    std::unordered_map<const QObject*, std::string> names_;
    std::unordered_map<std::string, int> z_shown_;
    // Visible state last shown per control: a change may uncover or cover its siblings.
    std::unordered_map<std::string, bool> visible_shown_;
    int following_focus_ = 0;     // >0 while Qt's focus is moved to follow the model
    bool replaying_key_ = false;  // a key re-sent with the model's replacement character
};

}  // namespace pagerprog::ui
