/*
 * Builds the fixed data the program starts from: the start-up image, the constant USB frames, and
 * helpers that read a range entry's limits or choose a range from an image. The image and the
 * frame tables are function-local statics that are built on the first call and returned by
 * reference, so every caller shares one copy. Each frame comes from the anonymous frame helper,
 * which puts kMakerWord first and, for a complete frame, adds the usb_frame_sum of the bytes after
 * it, high byte first.
 */
#include "image/startup_tables.h"

#include <cctype>

namespace pagerprog {

const PagerImage& startup_image() {
    static const PagerImage image{
        0x00, 0x00, 0x00, 0x00, 0x07, 0x03, 0x09, 0x02,  // 0x00
        0x92, 0xD6, 0x87, 0x00, 0x12, 0xD6, 0x87, 0x00,  // 0x08
        0x12, 0xD6, 0x87, 0x00, 0x12, 0xD6, 0x87, 0x00,  // 0x10
        0xAA, 0xAA, 0xAA, 0xAA, 0x0E, 0x00, 0x00, 0xFC,  // 0x18
        0xB1, 0x0C, 0x82, 0x00, 0x66, 0x00, 0xD0, 0xDD,  // 0x20
        0x00, 0x01, 0x15, 0x3D, 0xF1, 0x01, 0xEC, 0xCC,  // 0x28
        0x01, 0x05, 0x03, 0x00, 0x00, 0x00, 0x00, 0x14,  // 0x30
        0x00, 0x66, 0xD0, 0x00, 0x00, 0x00, 0xA0, 0x08,  // 0x38
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 0x40
        0x00, 0x00, 0x00, 0x00,                          // 0x48
    };
    return image;
}

// The sum is kept in an unsigned and then cut to 16 bits, so it wraps modulo 65536.
std::uint16_t usb_frame_sum(const std::uint8_t* bytes, std::size_t count) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += bytes[i];
    }
    return static_cast<std::uint16_t>(sum & 0xFFFFu);
}

namespace {

std::vector<std::uint8_t> frame(std::initializer_list<std::uint8_t> tail, bool with_sum) {
    std::vector<std::uint8_t> out;
    out.reserve(kMakerWord.size() + tail.size() + 2);
    for (char c : kMakerWord)
        out.push_back(static_cast<std::uint8_t>(c));
    for (std::uint8_t b : tail)
        out.push_back(b);
    if (with_sum) {
        // Only the tail is summed, not the maker word. For 'A', 'S', 0x01, 0x06 the sum is 65 + 83
        // + 1 + 6 = 155, which is pushed as 0x00 and then 0x9B, making a 16-byte frame.
        const auto sum = usb_frame_sum(out.data() + kMakerWord.size(), tail.size());
        out.push_back(static_cast<std::uint8_t>(sum >> 8));
        out.push_back(static_cast<std::uint8_t>(sum & 0xFF));
    }
    return out;
}

}  // namespace

const UsbFrameTables& usb_frame_tables() {
    // This is aggregate initialisation, so the frames must be listed in the same order as the
    // fields of UsbFrameTables.
    static const UsbFrameTables tables{
        frame({'A', 'R', 0x03}, false),      frame({'A', 'S'}, false),
        frame({'A', 'S', 0x01, 0x06}, true), frame({'5', 'R', 0x03, 0x00, 0x00, 0x00}, true),
        frame({'5', 'R', 0x02}, false),
    };
    return tables;
}

namespace {

// The leading number of a text, as the window's numeric conversion reads it.
std::int32_t leading_number(std::string_view text) {
    // Reading stops at the first character that is not a digit and no sign is read, so an empty or
    // non-numeric text gives 0.
    std::int32_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            break;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::pair<std::int32_t, std::int32_t> range_limits(std::string_view entry) {
    // For "929-932MHz", characters 0-2 give 929 and characters 4-6 give 932, so the limits are
    // 92900000 and 93200000. An entry of four characters or fewer gets an upper limit of 0.
    const auto low = leading_number(entry.substr(0, 3));
    const auto high = entry.size() > 4 ? leading_number(entry.substr(4, 3)) : 0;
    return {low * 100000, high * 100000};
}

RangeDecision detect_range(const PagerImage& image) {
    RangeDecision d;
    // The marker byte is checked before anything else. When it matches, the multiplier stays unset
    // and Frequency Modification stays hidden.
    if (image[0x3B] == kGpRangeMarker) {
        d.position = kRangeGp;
        return d;
    }
    d.show_frequency_modification = true;
    // Any other value still makes Frequency Modification visible, but it leaves both the position
    // and the multiplier unset.
    switch (image[0x30]) {
        case 1:
            d.position = 3;
            d.multiplier = 2;
            break;
        case 2:
            d.position = 2;
            d.multiplier = 3;
            break;
        case 4:
            d.position = 1;
            d.multiplier = 3;
            break;
        case 9:
            d.position = 0;
            d.multiplier = 5;
            break;
        default:
            break;
    }
    return d;
}

}  // namespace pagerprog
