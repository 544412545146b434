/*
 * Places each control from its recorded design values scaled by the window's current-to-design
 * ratio, so every resize starts again from the design rather than from the last result.
 */
#include "editor/form_resize.h"

#include <algorithm>

namespace pagerprog {

ScaleFactors scale_factors(double width, double height, double design_width, double design_height) {
    ScaleFactors s;
    s.sx = design_width > 0 ? width / design_width : 1.0;
    s.sy = design_height > 0 ? height / design_height : 1.0;
    return s;
}

ResizedGeometry Form_Resize(std::string_view control_name, const LayoutRecord& design,
                            ScaleFactors scale) {
    ResizedGeometry g;
    g.font_size = std::min(scale.sx, scale.sy) * design.font_size;
    g.left = scale.sx * design.left;
    g.top = scale.sy * design.top;
    g.width = scale.sx * design.width;
    // Only the first three characters decide: "cboCtl(3)" and "Combo1" leave the height unset,
    // while "chkCtl(10)" gets a scaled height.
    const std::string_view prefix = control_name.substr(0, 3);
    if (prefix != "cbo" && prefix != "Com")
        g.height = scale.sy * design.height;
    return g;
}

}  // namespace pagerprog
