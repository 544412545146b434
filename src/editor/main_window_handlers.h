// Which handler of the main window runs for which event of which control: the one place a
// control's handlers are named. A new control adds its design row to kMainWindowControls
// and its handlers here; the event entry points of MainWindow find them in this table.
//
// A row names one control and one event. The members of a control array share their
// handlers: the row names the array as "txtAddr(n)" and its handler takes the member's
// index ("txtAddr(2)" runs txtAddr_LostFocus(2)). A KeyPress handler also takes the key,
// which it may change or set to 0 to swallow it.
//
// Menu commands are the menu items' Click. Handlers the window runs itself (Form_Load,
// picTabBack_MouseMove, ...) are not events of a control and are not listed.
#pragma once

#include <span>
#include <string_view>
#include <variant>

#include "editor/control.h"
#include "editor/control_name.h"
#include "editor/main_window.h"
#include "editor/main_window_controls.h"

namespace pagerprog {

struct ControlHandler {
    using Plain = void (MainWindow::*)();
    using Indexed = void (MainWindow::*)(int index);
    using Key = void (MainWindow::*)(char& key);
    using IndexedKey = void (MainWindow::*)(int index, char& key);

    std::string_view control;  // "txtFreq", or "txtAddr(n)" for every member of an array
    ControlEvent event = ControlEvent::Click;
    std::variant<Plain, Indexed, Key, IndexedKey> handler;

    // "txtAddr" for "txtAddr(n)"; empty for a plain control name.
    constexpr std::string_view array() const {
        constexpr std::string_view kMember = "(n)";
        if (control.size() <= kMember.size() || !control.ends_with(kMember))
            return {};
        return control.substr(0, control.size() - kMember.size());
    }
    // The row answers for `name`: the control itself, or a member of the array.
    constexpr bool answers(std::string_view name) const {
        const std::string_view base = array();
        if (base.empty())
            return name == control;
        const ControlName n = parse_control_name(name);
        return n.index.has_value() && n.base == base;
    }
    constexpr bool takes_index() const {
        return std::holds_alternative<Indexed>(handler) ||
               std::holds_alternative<IndexedKey>(handler);
    }
    constexpr bool takes_key() const {
        return std::holds_alternative<Key>(handler) || std::holds_alternative<IndexedKey>(handler);
    }
};

// By control, in the window's control order.
// clang-format off
inline constexpr ControlHandler kMainWindowHandlers[] = {
    // ----- The window's frame
    {"EMoptCode",      ControlEvent::Click,     &MainWindow::EMoptCode_Click},
    {"EMoptStatus",    ControlEvent::Click,     &MainWindow::EMoptStatus_Click},
    {"ModifyOpt",      ControlEvent::Click,     &MainWindow::ModifyOpt_Click},
    {"WriteOpt",       ControlEvent::Click,     &MainWindow::WriteOpt_Click},

    // ----- Frequency, baud rate and channel spacing
    {"cboDefault",     ControlEvent::Click,     &MainWindow::cboDefault_Click},
    {"txtFreq",        ControlEvent::GotFocus,  &MainWindow::txtFreq_GotFocus},
    {"txtFreq",        ControlEvent::KeyPress,  &MainWindow::txtFreq_KeyPress},
    {"txtFreq",        ControlEvent::KeyUp,     &MainWindow::txtFreq_KeyUp},
    {"txtFreq",        ControlEvent::LostFocus, &MainWindow::txtFreq_LostFocus},
    {"cboBaud",        ControlEvent::Click,     &MainWindow::cboBaud_Click},
    {"cboCtl(n)",      ControlEvent::Click,     &MainWindow::cboCtl_Click},
    {"cboChannel",     ControlEvent::Click,     &MainWindow::cboChannel_Click},
    {"Combo1",         ControlEvent::Click,     &MainWindow::Combo1_Click},

    // ----- Capcodes and their auto increase
    {"txtAddr(n)",     ControlEvent::GotFocus,  &MainWindow::txtAddr_GotFocus},
    {"txtAddr(n)",     ControlEvent::KeyPress,  &MainWindow::txtAddr_KeyPress},
    {"txtAddr(n)",     ControlEvent::LostFocus, &MainWindow::txtAddr_LostFocus},
    {"chkCtl(n)",      ControlEvent::Click,     &MainWindow::chkCtl_Click},
    {"optAuto1",       ControlEvent::Click,     &MainWindow::optAuto1_Click},
    {"optAuto2",       ControlEvent::Click,     &MainWindow::optAuto2_Click},

    // ----- Logo and password
    {"txtLogo",        ControlEvent::GotFocus,  &MainWindow::txtLogo_GotFocus},
    {"txtLogo",        ControlEvent::KeyPress,  &MainWindow::txtLogo_KeyPress},
    {"txtLogo",        ControlEvent::KeyUp,     &MainWindow::txtLogo_KeyUp},
    {"txtLogo",        ControlEvent::LostFocus, &MainWindow::txtLogo_LostFocus},
    {"txtPass",        ControlEvent::GotFocus,  &MainWindow::txtPass_GotFocus},
    {"txtPass",        ControlEvent::KeyPress,  &MainWindow::txtPass_KeyPress},
    {"txtPass",        ControlEvent::KeyUp,     &MainWindow::txtPass_KeyUp},
    {"txtPass",        ControlEvent::LostFocus, &MainWindow::txtPass_LostFocus},

    // ----- Alerts, manual write, status and the others
    {"cboAlertLength", ControlEvent::Click,     &MainWindow::cboAlertLength_Click},
    {"chkPass",        ControlEvent::Click,     &MainWindow::chkPass_Click},
    {"txtLock1",       ControlEvent::KeyUp,     &MainWindow::txtLock1_KeyUp},
    {"txtLock1",       ControlEvent::LostFocus, &MainWindow::txtLock1_LostFocus},
    {"cboSLC",         ControlEvent::Click,     &MainWindow::cboSLC_Click},
    {"cboORC",         ControlEvent::Click,     &MainWindow::cboORC_Click},
    {"txtControl(n)",  ControlEvent::GotFocus,  &MainWindow::txtControl_GotFocus},
    {"txtControl(n)",  ControlEvent::KeyPress,  &MainWindow::txtControl_KeyPress},
    {"txtControl(n)",  ControlEvent::KeyUp,     &MainWindow::txtControl_KeyUp},
    {"txtControl(n)",  ControlEvent::LostFocus, &MainWindow::txtControl_LostFocus},
    {"chkSave",        ControlEvent::Click,     &MainWindow::chkSave_Click},

    // ----- Menus
    {"mnuOpen",        ControlEvent::Click,     &MainWindow::mnuOpen_Click},
    {"mnuSave",        ControlEvent::Click,     &MainWindow::mnuSave_Click},
    {"mnuSA",          ControlEvent::Click,     &MainWindow::mnuSA_Click},
    {"mnuExit",        ControlEvent::Click,     &MainWindow::mnuExit_Click},
    {"mnuRead",        ControlEvent::Click,     &MainWindow::mnuRead_Click},
    {"mnuWrite",       ControlEvent::Click,     &MainWindow::mnuWrite_Click},
    {"mnuVerify",      ControlEvent::Click,     &MainWindow::mnuVerify_Click},
    {"mnuAbout",       ControlEvent::Click,     &MainWindow::mnuAbout_Click},
};
// clang-format on

// The row that answers `event` on the control `name`; null when the control has no
// handler for it.
constexpr const ControlHandler* find_handler(std::span<const ControlHandler> handlers,
                                             ControlEvent event, std::string_view name) {
    for (const ControlHandler& row : handlers) {
        if (row.event == event && row.answers(name))
            return &row;
    }
    return nullptr;
}

constexpr const ControlHandler* find_handler(ControlEvent event, std::string_view name) {
    return find_handler(kMainWindowHandlers, event, name);
}

// Whether a control of `kind` can receive `event` from a person: the focus and keys
// reach what takes the focus, a click what a person can click or pick.
constexpr bool control_takes(ControlKind kind, ControlEvent event) {
    switch (kind) {
        case ControlKind::TextBox:
            return event != ControlEvent::Click;
        case ControlKind::List:
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
        case ControlKind::Button:
        case ControlKind::Picture:
            return true;
        case ControlKind::MenuItem:
            return event == ControlEvent::Click;
        default:
            return false;
    }
}

// The first fault of a handler table against the window's design rows; `problem` is empty
// when there is none.
struct HandlerTableFault {
    std::string_view control;
    std::string_view problem;
};

constexpr HandlerTableFault handler_table_fault(std::span<const ControlHandler> handlers,
                                                std::span<const ControlDesign> controls) {
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        const ControlHandler& row = handlers[i];
        if (row.takes_index() != !row.array().empty())
            return {row.control, row.takes_index() ? "index handler for a single control"
                                                   : "array handler without the index"};
        if (row.takes_key() != (row.event == ControlEvent::KeyPress))
            return {row.control, row.takes_key() ? "key handler for another event"
                                                 : "KeyPress handler without the key"};
        bool exists = false;
        for (const ControlDesign& design : controls) {
            if (!row.answers(design.name))
                continue;
            exists = true;
            if (!control_takes(design.kind, row.event))
                return {row.control, "the control takes no such event"};
            for (std::size_t j = 0; j < i; ++j) {
                if (handlers[j].event == row.event && handlers[j].answers(design.name))
                    return {row.control, "two handlers for one event"};
            }
        }
        if (!exists)
            return {row.control, "no such control"};
    }
    return {};
}

static_assert(
    handler_table_fault(kMainWindowHandlers, kMainWindowControls).problem.empty(),
    "kMainWindowHandlers names a control the window lacks, one it cannot reach, or an event twice");

}  // namespace pagerprog
