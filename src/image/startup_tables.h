// What exists before the user touches anything: the start-up image, the constant
// frames of the USB programmer protocol and the frequency-range list.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "image/pager_image.h"

namespace pagerprog {

// The image `init_tables` puts into the editor.
const PagerImage& startup_image();

// The maker word that opens every USB frame (ten bytes, no terminator).
inline constexpr std::string_view kMakerWord = "Kestrawnix";

// The 16-bit additive sum of a frame's bytes after the maker word.
std::uint16_t usb_frame_sum(const std::uint8_t* bytes, std::size_t count);

struct UsbFrameTables {
    std::vector<std::uint8_t> UsbReadRequest;   // 13 bytes: name, "AR", 03
    std::vector<std::uint8_t> UsbWriteHeader;   // 12 bytes: name, "AS"
    std::vector<std::uint8_t> UsbWriteAck;      // 16 bytes, complete frame
    std::vector<std::uint8_t> UsbProbeRequest;  // 18 bytes, complete frame
    std::vector<std::uint8_t> UsbProbeReply;    // 13 bytes: name, "5R", 02
};

// Built once; the sums of the two complete frames are computed, not typed in.
const UsbFrameTables& usb_frame_tables();

// One entry of the "Range Of Frequency" list.
struct FrequencyRange {
    std::string_view entry;  // the list entry text
    std::uint8_t pll_multiplier;
    float channel_step;          // kHz set on selection; 0 where a channel list decides
    std::string_view frequency;  // frequency text set on selection; empty where a list decides
    bool gp_layout;
};

inline constexpr int kRangeGp = 4;
inline constexpr int kRange137 = 3;

inline constexpr std::array<FrequencyRange, 5> kFrequencyRanges{{
    {"929-932MHz", 5, 12.5f, "93101250", false},
    {"400-499MHz", 3, 12.5f, "45400000", false},
    {"278-286MHz", 3, 12.5f, "28501250", false},
    {"137-175MHz", 2, 0.0f, "", false},
    {"130-180MHz-GP(RoHS)", 1, 0.0f, "15300000", true},
}};

inline constexpr std::uint8_t kGpRangeMarker = 23;

// Lower and upper limit of a range (10 Hz units), read from the entry text as the
// window does: characters 1-3 and 5-7, each times 100000.
std::pair<std::int32_t, std::int32_t> range_limits(std::string_view entry);

// What `detect_range` decides for an image.
struct RangeDecision {
    std::optional<int> position;               // range to select; none leaves the selection
    std::optional<std::uint8_t> multiplier;    // new PllMultiplier; none leaves it
    bool show_frequency_modification = false;  // make "Frequency Modification Enable" visible
};

RangeDecision detect_range(const PagerImage& image);

}  // namespace pagerprog
