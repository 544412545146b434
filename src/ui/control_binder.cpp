#include "ui/control_binder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "ui/control_widgets.h"
#include "ui/form1_style.h"
#include "ui/tab_background.h"

namespace pagerprog::ui {

namespace {

// Focus moves that only say a window became active or a popup opened or closed; the
// control focus stays where it was.
bool window_level_focus(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

// Characters that reach a box's key-press handler: plain ASCII, control keys such as
// Enter and Backspace included, but not Tab (it moves the focus) and not Delete.
std::optional<char> key_character(const QKeyEvent& key) {
    const QString text = key.text();
    if (text.size() != 1) {
        return std::nullopt;
    }
    const char16_t c = text.at(0).unicode();
    if (c >= 127 || c == u'\t') {
        return std::nullopt;
    }
    return static_cast<char>(c);
}

}  // namespace

ControlBinder::ControlBinder(MainWindow& model, QWidget* window, QObject* parent)
    : QObject(parent), model_(model), window_(window) {
    model_.set_observer(this);
}

ControlBinder::~ControlBinder() {
    model_.set_observer(nullptr);
}

void ControlBinder::bind_widget(const std::string& name, QWidget* widget) {
    widgets_[name] = widget;
    names_[widget] = name;
    widget->installEventFilter(this);
    connect_user_signals(name, widget);
}

void ControlBinder::bind_action(const std::string& name, QAction* action) {
    actions_[name] = action;
    names_[action] = name;
    connect(action, &QAction::triggered, this, [this, name] {
        model_.menu(name);
        follow_model_focus();
    });
}

void ControlBinder::bind_menu(const std::string& name, QMenu* menu) {
    menus_[name] = menu;
    names_[menu] = name;
}

void ControlBinder::bind_timer(const std::string& name, QTimer* timer) {
    timers_[name] = timer;
    names_[timer] = name;
}

void ControlBinder::set_caption_suffix(const QString& suffix) {
    caption_suffix_ = suffix;
    for (const Control& control : model_.controls()) {
        if (control.kind == ControlKind::Form) {
            mirror(control.name);
        }
    }
}

QWidget* ControlBinder::widget(std::string_view name) const {
    const auto it = widgets_.find(std::string(name));
    return it == widgets_.end() ? nullptr : it->second.data();
}

QAction* ControlBinder::action(std::string_view name) const {
    const auto it = actions_.find(std::string(name));
    return it == actions_.end() ? nullptr : it->second.data();
}

std::string ControlBinder::name_of(QObject* object) const {
    const auto it = names_.find(object);
    return it == names_.end() ? std::string() : it->second;
}

void ControlBinder::connect_user_signals(const std::string& name, QWidget* widget) {
    if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        connect(box, &QLineEdit::textEdited, this, [this, name](const QString& text) {
            model_.set_text(name, text.toStdString());
            mirror(name);  // the model may have clipped the text
        });
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        connect(check, &QCheckBox::clicked, this, [this, name](bool checked) {
            model_.set_checked(name, checked);
            after_user_event(name);
        });
    } else if (auto* option = qobject_cast<QRadioButton*>(widget)) {
        connect(option, &QRadioButton::clicked, this, [this, name] {
            model_.click(name);
            after_user_event(name);
        });
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        connect(button, &QPushButton::clicked, this, [this, name] {
            model_.click(name);
            after_user_event(name);
        });
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        connect(list, &QComboBox::activated, this, [this, name](int index) {
            model_.select(name, index);
            after_user_event(name);
        });
    } else if (auto* background = qobject_cast<TabBackground*>(widget)) {
        connect(background, &TabBackground::mouse_moved_over_background, this, [this, name] {
            if (model_.focused() != name) {
                model_.picTabBack_MouseMove();
                follow_model_focus();
            }
        });
    }
}

void ControlBinder::after_user_event(const std::string& name) {
    // The widget already shows what the person did; the model may have refused or
    // changed it, so show the model's state again.
    mirror(name);
    follow_model_focus();
}

bool ControlBinder::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride) {
        return false;
    }
    const std::string name = name_of(watched);
    if (name.empty()) {
        return false;
    }
    if (type == QEvent::FocusIn) {
        return on_focus_in(name, event);
    }
    const Control* control = model_.find(name);
    if (control == nullptr || control->kind != ControlKind::TextBox) {
        return false;
    }
    if (type == QEvent::ShortcutOverride) {
        return menu_beats_box(static_cast<QKeyEvent*>(event));
    }
    if (type == QEvent::KeyPress) {
        return on_key_press(name, static_cast<QWidget*>(watched), event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->isAutoRepeat()) {
        model_.key_up(name);
        after_user_event(name);
    }
    return false;
}

bool ControlBinder::menu_beats_box(QKeyEvent* key) const {
    // A text box takes the editing keys for itself (Ctrl+X cuts, so a stray cut never
    // ends the program), except those of the menu items below: their shortcut works
    // wherever the focus is. Ctrl+A is "Save As...", not "select all".
    static constexpr std::string_view kBeforeTheBox[] = {"mnuSA"};
    const QKeySequence pressed(key->keyCombination());
    for (std::string_view item_name : kBeforeTheBox) {
        const QAction* item = action(item_name);
        if (item != nullptr && item->isEnabled() && item->shortcut() == pressed) {
            key->ignore();  // the box does not override it: the shortcut goes to the menu
            return true;
        }
    }
    return false;
}

bool ControlBinder::on_focus_in(const std::string& name, QEvent* event) {
    if (following_focus_ > 0) {
        return false;
    }
    if (model_.focused() == name) {
        return false;
    }
    if (window_level_focus(static_cast<QFocusEvent*>(event)->reason())) {
        // The window came back (a message box or menu closed): the focus goes back to
        // where the model has it, not to wherever Qt remembers.
        if (model_.focused().empty()) {
            return false;
        }
    } else {
        model_.focus(name);
    }
    follow_model_focus();
    // When the model kept or moved the focus elsewhere (a rejected entry takes it back),
    // this widget no longer has it and must not act as if it had.
    QWidget* target = widget(name);
    return target != nullptr && QApplication::focusWidget() != target && model_.focused() != name;
}

bool ControlBinder::on_key_press(const std::string& name, QWidget* widget, QEvent* event) {
    if (replaying_key_) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<char> c = key_character(*key);
    if (!c) {
        return false;
    }
    const std::optional<char> received = model_.key_press(name, *c);
    if (!received) {
        follow_model_focus();
        return true;  // swallowed (Enter moves the focus on)
    }
    if (*received == *c) {
        return false;
    }
    // The box receives another character (upper case): send the key again with it.
    QKeyEvent replay(QEvent::KeyPress, key->key(), key->modifiers(),
                     QString(QChar::fromLatin1(*received)), key->isAutoRepeat(),
                     static_cast<quint16>(key->count()));
    replaying_key_ = true;
    QCoreApplication::sendEvent(widget, &replay);
    replaying_key_ = false;
    return true;
}

void ControlBinder::follow_model_focus() {
    QWidget* target = widget(model_.focused());
    if (target == nullptr || QApplication::focusWidget() == target) {
        return;
    }
    ++following_focus_;
    target->setFocus(Qt::OtherFocusReason);
    --following_focus_;
}

void ControlBinder::control_changed(const std::string& name) {
    mirror(name);
}

void ControlBinder::focus_changed(const std::string& /*name*/) {
    follow_model_focus();
}

void ControlBinder::mirror_action(const std::string& name) {
    const Control* control = model_.find(name);
    if (control == nullptr) {
        return;
    }
    const QString text = QString::fromStdString(control->text);
    if (const auto it = menus_.find(name); it != menus_.end() && it->second) {
        QMenu* menu = it->second;
        if (menu->title() != text) {
            menu->setTitle(text);
        }
        menu->menuAction()->setEnabled(control->enabled);
        menu->menuAction()->setVisible(control->visible);
        return;
    }
    QAction* item = action(name);
    if (item == nullptr) {
        return;
    }
    const QSignalBlocker blocker(item);
    if (!item->isSeparator() && item->text() != text) {
        item->setText(text);
    }
    item->setEnabled(control->enabled);
    item->setVisible(control->visible);
}

void ControlBinder::mirror(const std::string& name) {
    const Control* control = model_.find(name);
    if (control == nullptr) {
        return;
    }
    switch (control->kind) {
        case ControlKind::Form:
            if (window_) {
                window_->setWindowTitle(QString::fromStdString(control->text) + caption_suffix_);
            }
            return;
        case ControlKind::MenuItem:
            mirror_action(name);
            return;
        case ControlKind::Timer:
            if (const auto it = timers_.find(name); it != timers_.end() && it->second) {
                QTimer* timer = it->second;
                // Starting again would restart the interval: only switch on a change.
                if (control->enabled && !timer->isActive()) {
                    timer->start();
                } else if (!control->enabled && timer->isActive()) {
                    timer->stop();
                }
            }
            return;
        default:
            break;
    }
    QWidget* target = widget(name);
    if (target == nullptr) {
        return;
    }
    show_on_widget(target, *control);
    const auto stacked = z_shown_.find(name);
    const bool restacked = stacked == z_shown_.end() || stacked->second != control->z_order;
    if (restacked) {
        restack(control->container);
    }
    const auto seen = visible_shown_.find(name);
    const bool visibility_changed =
        seen == visible_shown_.end() || seen->second != control->visible;
    visible_shown_[name] = control->visible;
    if (restacked || visibility_changed) {
        show_front(control->container);
    }
}

bool ControlBinder::in_front(const Control& control) const {
    // Labels and lines take no input; only what could act is taken out of reach.
    if (control.kind == ControlKind::Label || control.kind == ControlKind::Line) {
        return true;
    }
    return model_.covered_control(control.name) != control.name;
}

void ControlBinder::show_on_widget(QWidget* target, const Control& control) {
    // Hiding the widget that holds Qt's focus makes Qt move the focus on by itself; that
    // is no person's doing, so the model is not told, and the focus goes back to where the
    // model has it.
    QWidget* focus = QApplication::focusWidget();
    const bool holds_focus = focus != nullptr && (focus == target || target->isAncestorOf(focus));
    if (holds_focus) {
        ++following_focus_;
    }
    mirror_control(target, control, form1_style(control.name), in_front(control));
    if (holds_focus) {
        --following_focus_;
        follow_model_focus();
    }
}

void ControlBinder::show_front(const std::string& container) {
    for (const Control& control : model_.controls()) {
        if (control.container != container) {
            continue;
        }
        QWidget* target = widget(control.name);
        if (target != nullptr && target->isHidden() == (control.visible && in_front(control))) {
            show_on_widget(target, control);
        }
    }
}

void ControlBinder::restack(const std::string& container) {
    std::vector<const Control*> siblings;
    for (const Control& control : model_.controls()) {
        if (control.container == container && widget(control.name) != nullptr) {
            siblings.push_back(&control);
        }
    }
    std::stable_sort(siblings.begin(), siblings.end(),
                     [](const Control* a, const Control* b) { return a->z_order < b->z_order; });
    for (const Control* control : siblings) {
        widget(control->name)->raise();
        z_shown_[control->name] = control->z_order;
    }
}

void ControlBinder::mirror_all() {
    for (const Control& control : model_.controls()) {
        mirror(control.name);
    }
    follow_model_focus();
}

}  // namespace pagerprog::ui
