/*
 * Linear scan of kForm1Styles by control name; the first match wins, otherwise null.
 */
#include "ui/form1_style.h"

namespace pagerprog::ui {

const ControlStyle* form1_style(std::string_view name) {
    for (const ControlStyle& style : kForm1Styles) {
        if (style.name == name) {
            return &style;
        }
    }
    return nullptr;
}

}  // namespace pagerprog::ui
