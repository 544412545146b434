// The look of the windows' controls at any window scale: the Fusion style, with check
// marks, option circles and list arrows sized to the control's font instead of fixed,
// so a window drawn at half or double size keeps its proportions.
#pragma once

#include <QProxyStyle>

namespace pagerprog::ui {

class DesignStyle final : public QProxyStyle {
    Q_OBJECT
  public:
    DesignStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;

    // How much larger than the design's 9-point text the widget's font is (1 at design size).
    static double scale_of(const QWidget* widget);
};

// The one instance the windows' controls share; it lives as long as the program.
DesignStyle* design_style();

}  // namespace pagerprog::ui
