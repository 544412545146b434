/*
 * A Fusion-based proxy style that scales check marks, option circles, their label spacing and the
 * drop-down arrow by how much larger the widget's font is than 12-pixel design text. Every other
 * metric passes through unchanged. scale_of reads only the font's pixel size, so a font sized in
 * points, not pixels, gives scale 1.
 */
#include "ui/design_style.h"

#include <QStyleFactory>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace pagerprog::ui {

namespace {

// 9 design points at 96 dots per inch.
constexpr double kDesignPixels = 12.0;

// The scaled value is rounded to the nearest pixel and never goes below `smallest`.
int scaled(int value, double factor, int smallest) {
    return std::max(smallest, static_cast<int>(std::lround(value * factor)));
}

}  // namespace

DesignStyle::DesignStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

double DesignStyle::scale_of(const QWidget* widget) {
    if (widget == nullptr || widget->font().pixelSize() <= 0) {
        return 1.0;
    }
    // For example, an 18-pixel font gives 1.5 and a 6-pixel font gives 0.5.
    return widget->font().pixelSize() / kDesignPixels;
}

int DesignStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return scaled(base, scale_of(widget), 6);
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
            return scaled(base, scale_of(widget), 2);
        default:
            return base;
    }
}

QRect DesignStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                  SubControl sub, const QWidget* widget) const {
    QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
    // Only the combo box's arrow and edit field change; every other sub-control keeps Fusion's
    // rectangle.
    if (control != CC_ComboBox || (sub != SC_ComboBoxArrow && sub != SC_ComboBoxEditField)) {
        return rect;
    }
    const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
    const int width = scaled(arrow.width(), scale_of(widget), 8);
    // The pixels the arrow gives up go to the edit field, so the two still fill the box together.
    // For example, a 20-pixel arrow at scale 0.5 becomes 10: the arrow's left edge moves 10 pixels
    // right and the field's right edge follows. Above scale 1, `gained` is negative and the arrow
    // widens to the left.
    const int gained = arrow.width() - width;
    if (sub == SC_ComboBoxArrow) {
        rect.setLeft(rect.left() + gained);
    } else {
        rect.setRight(rect.right() + gained);
    }
    return rect;
}

DesignStyle* design_style() {
    // The style is created on the first call and never deleted, because widgets given it with
    // setStyle do not own it.
    static DesignStyle* const style = new DesignStyle;
    return style;
}

}  // namespace pagerprog::ui
