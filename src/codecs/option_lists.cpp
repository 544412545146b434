/*
 * Reads and writes the option lists and whole-byte check boxes described in the header. The
 * bit-field lists go through set_bits and get_bits, with in_table bounding each entry index before
 * anything is written. The alert length and the option bytes are written as whole bytes after a
 * table or address check.
 */
#include "codecs/option_lists.h"

namespace pagerprog {
namespace {

template <typename Table>
bool in_table(const Table& table, int entry) {
    // Negative entries are refused before the size_t cast, which would turn -1 into a huge index.
    return entry >= 0 && static_cast<std::size_t>(entry) < table.size();
}

bool address_valid(std::int16_t address) {
    return address >= 0 && address < kImageSize;
}

}  // namespace

bool encode_baud(PagerImage& image, int entry) {
    if (!in_table(kBaudEntries, entry)) {
        return false;
    }
    // The stored code is entry + 1, so 0 stays free for "no selection": entry 0, "2400 bps",
    // stores code 1.
    return set_bits(image, kBaudAddress, kBaudBit, static_cast<std::uint8_t>(entry + 1),
                    kBaudWidth);
}

std::optional<int> read_baud(const PagerImage& image) {
    // A field that get_bits cannot read is treated like code 0, which selects nothing.
    const int code = get_bits(image, kBaudAddress, kBaudBit, kBaudWidth).value_or(0);
    if (code == 0) {
        return std::nullopt;
    }
    return code - 1;
}

std::optional<int> AlertLength(const PagerImage& image, std::optional<int> current) {
    const std::uint8_t seconds = image[static_cast<std::size_t>(kAlertLengthAddress)];
    // Zero is checked before the table scan because no table entry has 0 seconds.
    if (seconds == 0) {
        return kAlertLengthForZero;
    }
    for (std::size_t i = 0; i < kAlertLengths.size(); ++i) {
        if (kAlertLengths[i].seconds == seconds) {
            return static_cast<int>(i);
        }
    }
    // A length that is not in the table, such as 5, keeps the list's current selection.
    return current;
}

std::optional<int> encode_alert_length(PagerImage& image, std::optional<int> entry) {
    if (entry && in_table(kAlertLengths, *entry)) {
        image[static_cast<std::size_t>(kAlertLengthAddress)] =
            kAlertLengths[static_cast<std::size_t>(*entry)].seconds;
        // The selection is derived again from the byte just written, so the list always matches
        // the image.
        return AlertLength(image, entry);
    }
    // No entry or an out-of-table entry writes nothing; the selection comes from the stored byte,
    // and an unknown byte there yields no selection.
    return AlertLength(image, std::nullopt);
}

bool encode_time_list(PagerImage& image, const TimeList& list, int entry) {
    // Both fields are validated before any write, so a refused click leaves both bytes as they
    // were.
    if (!in_table(list.entries, entry) ||
        !bit_field_valid(list.enable_address, list.enable_bit, 1) ||
        !bit_field_valid(list.code_address, list.code_bit, 2)) {
        return false;
    }
    if (entry == 0) {
        // Disabling clears only the enable bit, and the 2-bit code stays for the next enable.
        return set_bits(image, list.enable_address, list.enable_bit, 0, 1);
    }
    set_bits(image, list.enable_address, list.enable_bit, 1, 1);
    // For example, entry 3 of cboORC, "5 min", sets bit 0 of 0x20 and stores code 2 in bits 4-5 of
    // 0x24.
    return set_bits(image, list.code_address, list.code_bit, static_cast<std::uint8_t>(entry - 1),
                    2);
}

int read_time_list(const PagerImage& image, const TimeList& list) {
    if (get_bits(image, list.enable_address, list.enable_bit, 1).value_or(0) == 0) {
        return 0;
    }
    // The 2-bit codes 0 to 3 map to entries 1 to 4.
    return get_bits(image, list.code_address, list.code_bit, 2).value_or(0) + 1;
}

bool encode_option_byte(PagerImage& image, OptionByte box, bool not_cleared) {
    if (!address_valid(box.address)) {
        return false;
    }
    // The checked and greyed states both arrive as not_cleared and store kOptionByteSet.
    image[static_cast<std::size_t>(box.address)] = not_cleared ? kOptionByteSet : 0;
    return true;
}

bool read_option_byte(const PagerImage& image, OptionByte box) {
    return address_valid(box.address) && image[static_cast<std::size_t>(box.address)] != 0;
}

}  // namespace pagerprog
