/*
 * Turns a comma-separated list of fault switches into the fault settings of a simulated
 * parallel-port or USB board. split_switches cuts the list into trimmed name/value items,
 * count_value reads a switch's number, and each parse function matches every item against its own
 * board's switches, stopping at the first that does not fit and naming it through bad.
 */
#include "setup/sim_faults.h"

#include <charconv>
#include <optional>
#include <vector>

namespace pagerprog::setup {

namespace {

struct Switch {
    std::string_view name;
    std::optional<std::string_view> value;
};

// Items are cut at each comma and trimmed of spaces; empty items, as in "absent,,di-stuck=1" or a
// trailing comma, are skipped. A value follows the first '=', so "absent=" has an empty value,
// which is not the same as no value and is refused.
std::vector<Switch> split_switches(std::string_view list) {
    std::vector<Switch> switches;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        if (item.empty())
            continue;
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            switches.push_back({item, std::nullopt});
        else
            switches.push_back({item.substr(0, equals), item.substr(equals + 1)});
    }
    return switches;
}

// Only a whole non-negative decimal number counts: "12" gives 12, while "12x", "-1", "+3", an
// empty value or one too large for int give nothing.
std::optional<int> count_value(const Switch& s) {
    if (!s.value || s.value->empty())
        return std::nullopt;
    int n = 0;
    const char* end = s.value->data() + s.value->size();
    const auto [ptr, ec] = std::from_chars(s.value->data(), end, n);
    if (ec != std::errc{} || ptr != end || n < 0)
        return std::nullopt;
    return n;
}

// Example: stuck-cell=80 gives: unknown fault switch "stuck-cell=80" for the simulated
// parallel-port board.
std::string bad(const Switch& s, std::string_view board) {
    std::string text = "unknown fault switch \"" + std::string(s.name);
    if (s.value)
        text += "=" + std::string(*s.value);
    return text + "\" for the simulated " + std::string(board) + " board";
}

}  // namespace

// A switch given twice keeps its last setting. On a refused switch ok stays false and the switches
// before it stay set; an empty list is ok with no faults.
LptFaultsResult parse_lpt_faults(std::string_view list) {
    LptFaultsResult r;
    for (const Switch& s : split_switches(list)) {
        if (s.name == "absent" && !s.value) {
            r.faults.absent = true;
        } else if (s.name == "wrong-read-checksum" && !s.value) {
            r.faults.wrong_read_checksum = true;
        } else if (s.name == "stuck-cell" && count_value(s) && *count_value(s) < 76) {
            r.faults.stuck_cell = *count_value(s);
        } else if (s.name == "stop-after" && count_value(s)) {
            r.faults.stop_after_bytes = *count_value(s);
        } else if (s.name == "di-stuck" && count_value(s) && *count_value(s) <= 1) {
            r.faults.di_stuck = *count_value(s) == 1;
        } else {
            r.error = bad(s, "parallel-port");
            return r;
        }
    }
    r.ok = true;
    return r;
}

UsbFaultsResult parse_usb_faults(std::string_view list) {
    UsbFaultsResult r;
    for (const Switch& s : split_switches(list)) {
        if (s.name == "silent" && !s.value) {
            r.faults.silent = true;
        } else if (s.name == "garbage" && !s.value) {
            r.faults.garbage_before_reply = true;
        } else if (s.name == "bad-checksum" && !s.value) {
            r.faults.bad_checksum = true;
        } else if (s.name == "short-reply" && !s.value) {
            r.faults.short_reply = true;
        } else if (s.name == "unplug-after" && count_value(s)) {
            r.faults.unplug_after_bytes = *count_value(s);
        } else {
            r.error = bad(s, "USB");
            return r;
        }
    }
    r.ok = true;
    return r;
}

}  // namespace pagerprog::setup
