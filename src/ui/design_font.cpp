#include "ui/design_font.h"

#include <algorithm>
#include <cmath>

namespace pagerprog::ui {

void set_design_point_size(QFont& font, double points, double factor) {
    // 96 dpi: a point is 4/3 pixel. Pixel sizes keep text in step with the pixel layout
    // on screens that report another resolution.
    const double pixels = points * factor * 96.0 / 72.0;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
}

QFont design_font(const QString& family, double points, bool bold, double factor) {
    QFont font(family);
    font.setStyleHint(family.contains(QLatin1String("Courier")) ? QFont::TypeWriter
                                                                : QFont::SansSerif);
    font.setBold(bold);
    set_design_point_size(font, points, factor);
    return font;
}

}  // namespace pagerprog::ui
