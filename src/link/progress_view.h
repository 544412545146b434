// The programming dialog's progress bar PB1 and activity label Label1, as the links
// drive them during a transfer. The dialog implements this; tests record it.
#pragma once

#include <cstdint>
#include <string_view>

namespace pagerprog {

struct BarColour {
    bool system_highlight = false;  // the desktop's highlight colour (system colour 13)
    std::uint32_t rgb = 0;          // 0xRRGGBB, used when system_highlight is false
    friend bool operator==(const BarColour&, const BarColour&) = default;
};

// Bar colour of a write: the system highlight colour.
inline constexpr BarColour kBarSystemHighlight{true, 0};
// Bar colour of a read and the bar's design colour: RGB(128, 0, 128).
inline constexpr BarColour kBarPurple{false, 0x800080};
inline constexpr int kPB1DesignMaximum = 76;

class ProgressView {
  public:
    virtual ~ProgressView() = default;
    // A position above the maximum must be accepted and shows a full bar (a write
    // ends at 77 against the maximum of 76).
    virtual void set_pb1_position(int position) = 0;
    virtual void set_pb1_maximum(int maximum) = 0;
    virtual void set_pb1_colour(BarColour colour) = 0;
    virtual void set_pb1_visible(bool visible) = 0;
    virtual void set_label1_text(std::string_view text) = 0;
};

// For runs without a dialog (the command line).
class NullProgressView final : public ProgressView {
  public:
    void set_pb1_position(int) override {}
    void set_pb1_maximum(int) override {}
    void set_pb1_colour(BarColour) override {}
    void set_pb1_visible(bool) override {}
    void set_label1_text(std::string_view) override {}
};

}  // namespace pagerprog
