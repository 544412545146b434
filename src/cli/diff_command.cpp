// pagerctl diff A B [--json]
#include <algorithm>
#include <array>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/hex_text.h"
#include "cli/json_text.h"
#include "cli/table_view.h"

namespace pagerprog::cli {

namespace {

// Both pointers point into the views array of diff_command and are valid only while that array
// lives.
struct ControlDifference {
    const ShownValue* a;
    const ShownValue* b;
};

// What a file byte holds, for the listing.
std::string byte_meaning(std::size_t offset) {
    // The two offsets just past the image are the range position and the multiplier. Any lower
    // offset is an image byte, shown in hex: offset 10 gives 0x0A.
    if (offset == static_cast<std::size_t>(kImageSize))
        return "range position";
    if (offset == static_cast<std::size_t>(kImageSize + 1))
        return "multiplier";
    return "image byte 0x" + hex_byte(static_cast<std::uint8_t>(offset));
}

}  // namespace

int diff_command(const Arguments& parsed, CliIo& io) {
    if (parsed.positional.size() != 2) {
        io.err << "pagerctl diff: give exactly two table files (pagerctl help diff)\n";
        return kExitUsage;
    }
    ConsoleMessages messages(io.err);
    std::array<TableViewResult, 2> views;
    for (std::size_t i = 0; i < 2; ++i) {
        // A file that cannot be used stops the command before any comparison, so B is never opened
        // when A fails.
        views[i] = view_table_file(parsed.positional[i], messages);
        if (!views[i].ok) {
            io.err << "pagerctl diff: " << views[i].error << '\n';
            return kExitUsage;  // 1 means "they differ"
        }
    }
    const TableView& a = views[0].view;
    const TableView& b = views[1].view;

    std::vector<ControlDifference> controls;
    // Controls are paired by index, and only up to the length of the shorter list.
    for (std::size_t i = 0; i < a.controls.size() && i < b.controls.size(); ++i) {
        if (!(a.controls[i] == b.controls[i]))
            controls.push_back({&a.controls[i], &b.controls[i]});
    }
    std::vector<std::size_t> bytes;
    for (std::size_t i = 0; i < a.file_bytes.size(); ++i) {
        if (a.file_bytes[i] != b.file_bytes[i])
            bytes.push_back(i);
    }
    const bool equal = controls.empty() && bytes.empty();

    if (parsed.has("--json")) {
        nlohmann::ordered_json control_list = nlohmann::ordered_json::array();
        for (const ControlDifference& d : controls)
            control_list.push_back({{"name", d.a->name}, {"a", d.a->json()}, {"b", d.b->json()}});
        nlohmann::ordered_json byte_list = nlohmann::ordered_json::array();
        for (std::size_t offset : bytes) {
            byte_list.push_back({{"offset", offset},
                                 {"a", int{a.file_bytes[offset]}},
                                 {"b", int{b.file_bytes[offset]}}});
        }
        // The document is written even when the files are equal, with both lists empty, so all
        // three keys are always present.
        write_json(io.out, {{"equal", equal}, {"controls", control_list}, {"bytes", byte_list}});
    } else if (equal) {
        io.out << "The files are equal.\n";
    } else {
        // Column widths come from A's names and values only; B's value ends the line and needs no
        // padding.
        std::size_t name_width = 0;
        std::size_t value_width = 0;
        for (const ControlDifference& d : controls) {
            name_width = std::max(name_width, d.a->name.size());
            value_width = std::max(value_width, d.a->display().size());
        }
        if (!controls.empty())
            io.out << "Controls that differ (A -> B):\n";
        for (const ControlDifference& d : controls) {
            const std::string va = d.a->display();
            // Example: with name_width 9, cboBaud (7 characters) gets 4 spaces; with value_width
            // 6, the value 1200 gets 3 spaces before the arrow.
            io.out << "  " << d.a->name << std::string(name_width - d.a->name.size() + 2, ' ') << va
                   << std::string(value_width - va.size() + 1, ' ') << "-> " << d.b->display()
                   << '\n';
        }
        if (!bytes.empty())
            io.out << (controls.empty() ? "" : "\n") << "Bytes that differ (offset: A -> B):\n";
        for (std::size_t offset : bytes) {
            io.out << "  " << offset << " (" << byte_meaning(offset)
                   << "): " << hex_byte(a.file_bytes[offset]) << " -> "
                   << hex_byte(b.file_bytes[offset]) << '\n';
        }
    }
    io.out.flush();
    // Status 1 means only that the files differ; a file that could not be used already returned
    // kExitUsage.
    return equal ? kExitOk : kExitFailed;
}

}  // namespace pagerprog::cli
