// The proportional re-layout of the main window: every control is placed from its
// recorded design values, so repeated resizing never drifts.
#pragma once

#include <optional>
#include <string_view>

#include "editor/layout_record.h"

namespace pagerprog {

struct ScaleFactors {
    double sx = 1.0;  // current scale width / design width
    double sy = 1.0;  // current scale height / design height
};

// From the window's current and design inner size (twips). A design size of 0 gives 1.
ScaleFactors scale_factors(double width, double height, double design_width, double design_height);

struct ResizedGeometry {
    double left = 0;
    double top = 0;
    double width = 0;
    // None for the combo boxes (names beginning "cbo" or "Com"): they keep the height
    // their font gives them.
    std::optional<double> height;
    double font_size = 0;  // the design size times the smaller factor
};

ResizedGeometry Form_Resize(std::string_view control_name, const LayoutRecord& design,
                            ScaleFactors scale);

}  // namespace pagerprog
