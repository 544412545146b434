// Widgets for the model's controls: which Qt widget stands for which kind of control,
// how a control's state is shown on it, and where it goes for a given window scale.
#pragma once

#include <QWidget>

#include "editor/control.h"
#include "editor/form_resize.h"
#include "ui/form1_style.h"

namespace pagerprog::ui {

// A new widget for `control` under `parent`, object name = the control's name; null for
// controls without a widget of their own (the window, menu items, timers).
QWidget* create_control_widget(const Control& control, QWidget* parent, const ControlStyle* style);

// Shows the control's state on its widget: text or caption, list entries and selection,
// check, visibility, enabled, longest text, tool-tip and (unless the style fixes it) the
// text colour. Signals are blocked meanwhile, so showing never looks like a user change.
// A control that lies behind another (`in_front` false) is not shown: it could not be
// seen, and so neither Tab nor the mouse nor the wheel reaches it.
void mirror_control(QWidget* widget, const Control& control, const ControlStyle* style,
                    bool in_front = true);

// The layout record of a control: from its tag once the window has loaded, else from its
// design values.
LayoutRecord control_layout(const Control& control);

// Places the widget and sizes its font from the layout record scaled by `scale`.
void place_control(QWidget* widget, const Control& control, ScaleFactors scale,
                   const ControlStyle* style);

// Fits a one-line caption (label, check box, option, button) into the widget's width by
// taking its font down from the placed size, by a quarter at most. Labels tall enough for
// two lines wrap instead.
void fit_caption(QWidget* widget);

// The height a drop-down list takes with `font`: one line of text and its frame.
int list_height(const QFont& font);

// 0xBBGGRR as the model keeps colours -> QColor.
QColor colour_from_bgr(std::uint32_t bgr);

}  // namespace pagerprog::ui
