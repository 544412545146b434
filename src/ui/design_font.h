// Fonts given in design points, drawn at the design's 96 dots per inch whatever the
// screen reports, so text keeps its size relative to the twips layout.
#pragma once

#include <QFont>
#include <QString>

namespace pagerprog::ui {

// `points` is the design size; `factor` the resize factor applied to it.
QFont design_font(const QString& family, double points, bool bold = false, double factor = 1.0);

// Sets `font`'s size to `points` design points scaled by `factor` (never below 1 pixel).
void set_design_point_size(QFont& font, double points, double factor = 1.0);

}  // namespace pagerprog::ui
