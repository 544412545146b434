// What the main window's controls look like beyond their state: font families, the
// teal mode options, the dark tab labels and the light grey pages.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pagerprog::ui {

inline constexpr std::string_view kDefaultFamily = "Arial";
inline constexpr std::int64_t kModelColour = -1;  // colour taken from the model
inline constexpr std::int64_t kNoBackground = -1;

struct ControlStyle {
    std::string_view name;
    std::string_view family;  // empty: kDefaultFamily
    bool bold = false;
    std::int64_t fore = kModelColour;   // 0xRRGGBB
    std::int64_t back = kNoBackground;  // 0xRRGGBB, filled behind the control
    bool centred = false;               // text centred (labels)
};

inline constexpr std::int64_t kButtonShadow = 0x808080;
inline constexpr std::int64_t kTeal = 0x008080;
inline constexpr std::int64_t kWhite = 0xFFFFFF;
inline constexpr std::int64_t kPageGrey = 0xE4E4E4;

inline constexpr std::array<ControlStyle, 9> kForm1Styles{{
    {"Label3", "Arial", true, kWhite, kButtonShadow, true},
    {"Label4", "Arial", true, kWhite, kButtonShadow, true},
    {"EMoptCode", "Arial", true, kModelColour, kNoBackground, true},
    {"EMoptStatus", "Arial", true, kModelColour, kNoBackground, true},
    {"ModifyOpt", "Courier New", true, kWhite, kTeal, false},
    {"WriteOpt", "Courier New", true, kWhite, kTeal, false},
    {"lblMsg", "Tahoma", false, kModelColour, kNoBackground, false},
    {"picSet1", "", false, kModelColour, kPageGrey, false},
    {"picSet2", "", false, kModelColour, kPageGrey, false},
}};

// The style of a named control, or null for the plain look.
const ControlStyle* form1_style(std::string_view name);

}  // namespace pagerprog::ui
