// pagerctl show FILE [--json]
#include <algorithm>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/hex_text.h"
#include "cli/json_text.h"
#include "cli/table_view.h"

namespace pagerprog::cli {

namespace {

// ordered_json keeps insertion order, so controls appear in the order of view.controls; "hidden"
// lists the names of the controls whose visible flag is false.
void print_json(const TableView& view, std::ostream& out) {
    nlohmann::ordered_json controls = nlohmann::ordered_json::object();
    nlohmann::ordered_json hidden = nlohmann::ordered_json::array();
    for (const ShownValue& v : view.controls) {
        controls[v.name] = v.json();
        if (!v.visible)
            hidden.push_back(v.name);
    }
    write_json(out,
               {{"image", hex_digits(view.image)}, {"controls", controls}, {"hidden", hidden}});
}

// Names and values are padded to the widest of each plus two spaces: with names "a" and "abc", "a"
// is followed by four spaces.
void print_text(const std::filesystem::path& file, const TableView& view, std::ostream& out) {
    out << "Table file: " << file.string() << "\n\n";
    std::size_t name_width = 0;
    std::size_t value_width = 0;
    for (const ShownValue& v : view.controls) {
        name_width = std::max(name_width, v.name.size());
        value_width = std::max(value_width, v.display().size());
    }
    for (const ShownValue& v : view.controls) {
        const std::string value = v.display();
        out << v.name << std::string(name_width - v.name.size() + 2, ' ') << value
            << std::string(value_width - value.size() + 2, ' ') << v.caption;
        if (!v.visible)
            out << " [hidden]";
        out << '\n';
    }
    out << "\nImage:\n";
    // Prints 16 bytes per row, each row led by its starting offset written as one hex byte.
    for (std::size_t row = 0; row < view.image.size(); row += 16) {
        out << "  " << hex_byte(static_cast<std::uint8_t>(row)) << ":";
        for (std::size_t i = row; i < std::min(row + 16, view.image.size()); ++i)
            out << ' ' << hex_byte(view.image[i]);
        out << '\n';
    }
    // These are the two file bytes just past the image, printed as decimal numbers rather than
    // hex.
    out << "Range position byte (offset 76): " << int{view.file_bytes[kImageSize]}
        << ", multiplier byte (offset 77): " << int{view.file_bytes[kImageSize + 1]} << '\n';
}

}  // namespace

int show_command(const Arguments& parsed, CliIo& io) {
    if (parsed.positional.size() != 1) {
        io.err << "pagerctl show: give exactly one table file (pagerctl help show)\n";
        return kExitUsage;
    }
    const std::filesystem::path file = parsed.positional.front();
    ConsoleMessages messages(io.err);
    const TableViewResult viewed = view_table_file(file, messages);
    if (!viewed.ok) {
        io.err << "pagerctl show: " << viewed.error << '\n';
        // Passes on the status the view chose, so different failures can end with different exit
        // codes.
        return viewed.status;
    }
    if (parsed.has("--json"))
        print_json(viewed.view, io.out);
    else
        print_text(file, viewed.view, io.out);
    io.out.flush();
    return kExitOk;
}

}  // namespace pagerprog::cli
