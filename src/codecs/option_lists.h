// The option controls whose stored value is not simply a list position or a check
// state: the baud-rate list `cboBaud`, the alert-length list `cboAlertLength`, the
// out-of-service and sequential-lock time lists `cboORC` and `cboSLC`, and the check
// boxes `chkPass` and `chkSave`. The entry tables below are the lists' entries,
// position 0 first. Every encoder changes only its own bits.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "image/pager_image.h"

namespace pagerprog {

// --- Baud rate: bits 4-5 of byte 0x1F hold entry + 1 (not sorted by speed).

inline constexpr std::int16_t kBaudAddress = 0x1F;
inline constexpr std::uint8_t kBaudBit = 4;
inline constexpr std::uint8_t kBaudWidth = 2;
inline constexpr std::array<std::string_view, 3> kBaudEntries{"2400 bps", " 512 bps", "1200 bps"};

// Click on entry `entry` of `cboBaud`. An entry outside the list stores nothing: false.
bool encode_baud(PagerImage& image, int entry);

// The entry to select; no entry for code 0.
std::optional<int> read_baud(const PagerImage& image);

// --- Alert length: byte 0x4A holds the length in seconds.

inline constexpr std::int16_t kAlertLengthAddress = 0x4A;

struct AlertLengthEntry {
    std::string_view entry;
    std::uint8_t seconds;
};

inline constexpr std::array<AlertLengthEntry, 5> kAlertLengths{{
    {"2 sec", 2},
    {"8 sec", 8},
    {"16 sec", 16},
    {"32 sec", 32},
    {"120 sec", 120},
}};

// A stored 0 is shown as this entry ("8 sec").
inline constexpr int kAlertLengthForZero = 1;

// The entry to select for the stored byte: the entry with that length, entry 1 for 0,
// and `current` (the list's selection as it is) for any other value.
std::optional<int> AlertLength(const PagerImage& image, std::optional<int> current);

// Click on `cboAlertLength`: stores the entry's length when an entry of the list is
// selected, then returns the selection AlertLength makes from the stored byte.
std::optional<int> encode_alert_length(PagerImage& image, std::optional<int> entry);

// --- Time lists: an enable bit in byte 0x20 and a 2-bit time code in byte 0x24.
// Entry 0 is "Disable"; entry k >= 1 stores code k - 1. The code is kept while the
// list is disabled.

struct TimeList {
    std::int16_t enable_address;
    std::uint8_t enable_bit;
    std::int16_t code_address;
    std::uint8_t code_bit;  // code width is 2
    std::array<std::string_view, 5> entries;
};

inline constexpr TimeList kOutOfServiceTime{// cboORC
                                            0x20,
                                            0,
                                            0x24,
                                            4,
                                            {"Disable", "60 sec", "120 sec", "5 min", "10 min"}};
inline constexpr TimeList kSequentialLockTime{
    // cboSLC
    0x20,
    1,
    0x24,
    0,
    {"Disable", "30 sec", "60 sec", "120 sec", "240 sec"}};

// Click on entry `entry`. An entry outside the list stores nothing: false.
bool encode_time_list(PagerImage& image, const TimeList& list, int entry);

// The entry to select: code + 1 when enabled, else 0.
int read_time_list(const PagerImage& image, const TimeList& list);

// --- Whole-byte check boxes: 14 when the box is checked or greyed, 0 when cleared;
// shown checked for any non-zero byte.

struct OptionByte {
    std::int16_t address;
};

inline constexpr OptionByte kPasswordModification{0x1C};  // chkPass
inline constexpr OptionByte kBatterySaving{0x1D};         // chkSave
inline constexpr std::uint8_t kOptionByteSet = 14;

// An address outside the image stores nothing: false.
bool encode_option_byte(PagerImage& image, OptionByte box, bool not_cleared);
bool read_option_byte(const PagerImage& image, OptionByte box);  // false outside the image

}  // namespace pagerprog
