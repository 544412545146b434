// Window geometry is designed in twips (1/1440 inch). At 96 dots per inch a pixel is
// 15 twips; the windows are laid out in logical pixels from these values.
#pragma once

#include <QRect>
#include <QSize>
#include <cmath>

namespace pagerprog::ui {

inline constexpr double kTwipsPerPixel = 15.0;

// Nearest whole pixel for a length in twips, scaled by `factor`.
inline int twips_to_px(double twips, double factor = 1.0) {
    return static_cast<int>(std::lround(twips * factor / kTwipsPerPixel));
}

// A design rectangle (left, top, width, height in twips) scaled by sx, sy.
// Left and right edges are rounded separately, so neighbours never gain gaps or overlaps.
inline QRect twips_rect(double left, double top, double width, double height, double sx = 1.0,
                        double sy = 1.0) {
    const int x0 = twips_to_px(left, sx);
    const int y0 = twips_to_px(top, sy);
    const int x1 = twips_to_px(left + width, sx);
    const int y1 = twips_to_px(top + height, sy);
    return {x0, y0, x1 - x0, y1 - y0};
}

inline QSize twips_size(double width, double height) {
    return {twips_to_px(width), twips_to_px(height)};
}

}  // namespace pagerprog::ui
