/*
 * Builds the About box as a model of its controls and fills in its labels. The constructor adds
 * the form first and then every label, line and button inside `frmAbout`, placed in twips.
 * `Form_Load` sets `Label3` from the first range entry plus the spacing text. It sets `lblTitle`
 * from the start of the version title plus the text for the link kind, and clears the closed flag
 * so the box counts as open again.
 */
#include "editor/about_box.h"

#include "image/messages.h"

namespace pagerprog {
namespace {

// Product notes and contact lines of the About box.
constexpr std::string_view kNotes[] = {
    "Edits, reads, writes and verifies numeric pagers.",
    "Programmer board on the parallel port or on USB.",
    "Service and support: your Kestrawnix dealer.",
};

// 0xBBGGRR
constexpr std::uint32_t kGreen = 0x008000;

// Each label is created inside `frmAbout` with its design geometry and font size; text and colour
// keep the `Control` defaults until the caller sets them.
Control label(std::string_view name, Geometry g, double font) {
    Control c;
    c.name = name;
    c.kind = ControlKind::Label;
    c.container = "frmAbout";
    c.design = g;
    c.font_size = font;
    return c;
}

}  // namespace

AboutBox::AboutBox() {
    Control form;
    form.name = "frmAbout";
    form.kind = ControlKind::Form;
    form.text = "About ";
    form.design = Geometry{0, 0, kWidth, kHeight};
    controls_.add(form);

    controls_.add(label("lblTitle", {300, 240, 5130, 375}, 12));
    Control version = label("lblVersion", {300, 690, 5130, 255}, 9);
    version.text = msg::kAboutVersion;
    controls_.add(version);
    Control spacing = label("Label3", {300, 1050, 5130, 255}, 9);
    spacing.fore_color = kGreen;
    controls_.add(spacing);

    Control line1;
    line1.name = "Line1";
    line1.kind = ControlKind::Line;
    line1.container = "frmAbout";
    line1.design = Geometry{300, 1440, 5130, 0};
    controls_.add(line1);
    // The notes are stacked 390 twips apart: tops 1620, 2010 and 2400, named `lblNote(0)` to
    // `lblNote(2)`.
    for (int i = 0; i < 3; ++i) {
        Control note =
            label("lblNote(" + std::to_string(i) + ")", {300, 1620 + 390 * i, 5130, 255}, 9);
        note.text = kNotes[i];
        controls_.add(note);
    }
    // Copying `line1` keeps its kind and container, so only the name and position change; top 3360
    // puts it below the last note, which ends at 2400 + 255 = 2655.
    Control line2 = line1;
    line2.name = "Line2";
    line2.design = Geometry{300, 3360, 5130, 0};
    controls_.add(line2);

    Control ok;
    ok.name = "cmdOK";
    ok.kind = ControlKind::Button;
    ok.container = "frmAbout";
    ok.text = "OK";
    ok.design = Geometry{2244, 3564, 1260, 345};
    ok.font_size = 9;
    controls_.add(ok);
}

void AboutBox::Form_Load(std::string_view first_range_entry, LinkKind kind) {
    std::string spacing(first_range_entry);
    spacing += msg::kAboutSpacing;
    controls_.set_text("Label3", spacing);

    // The program-name part of the version title: up to and including its blank.
    const std::string_view title = msg::kVersionTitle;
    // With no blank the whole title is kept; with one, "AB CD" gives "AB ", and the link-kind text
    // follows the blank.
    const std::size_t blank = title.find(' ');
    std::string text(blank == std::string_view::npos ? title : title.substr(0, blank + 1));
    text += kind == LinkKind::Usb ? msg::kAboutTitleUsb : msg::kAboutTitleLpt;
    controls_.set_text("lblTitle", text);
    // Loading again reopens a box that OK or Unload had closed.
    closed_ = false;
}

}  // namespace pagerprog
