// Start-up, the refresh pass, the tagged controls and the range list.
#include <filesystem>

#include "codecs/call_code.h"
#include "codecs/option_lists.h"
#include "editor/control_name.h"
#include "editor/layout_record.h"
#include "editor/main_window.h"
#include "editor/window_caption.h"
#include "image/field_tag.h"
#include "image/messages.h"
#include "image/startup_tables.h"

namespace pagerprog {

void MainWindow::Form_Load() {
    if (loaded_)
        return;
    loaded_ = true;

    // Link hook: create the programming dialog hidden and run its delay calibration.
    if (runs_ != nullptr)
        runs_->prepare();

    state_.AppDir = setup_.app_dir;
    // The design size the resize scales from is kDesignWidth x kDesignHeight.
    record_layout();
    // The registry object is created by the application, which owns it.
    init_tables();

    state_.StartupDetect = true;
    state_.SuppressClick = true;
    state_.LoadingTable = false;
    select_from_code("Combo1", 0);
    select_from_code("cboChannel", state_.SpacingChoice);
    state_.SuppressClick = false;

    select_from_code("cboDefault", kRange137);

    // Link hook: detect the programmer once; start-up goes on whatever the outcome.
    if (runs_ != nullptr)
        runs_->detect_programmer();
    state_.StartupDetect = false;

    select_from_code("cboChannel", state_.SpacingChoice);
    init_ctl();

    state_.TableFileName = state_.AppDir / msg::kDefaultTableName;
    std::error_code ec;
    if (setup_.open_default_table && std::filesystem::exists(state_.TableFileName, ec)) {
        state_.OpenWithoutDialog = true;
        mnuOpen_Click();
        state_.OpenWithoutDialog = false;
    }
}

void MainWindow::record_layout() {
    for (const Control& c : controls_.all()) {
        if (c.kind == ControlKind::Form)
            continue;
        controls_.set_tag(c.name, c.tag + layout_record_text(c.design, c.font_size));
    }
}

void MainWindow::init_tables() {
    state_.image = startup_image();
    usb_frame_tables();  // built once, here, for the link's use
    controls_.set_text("Form1", startup_caption(setup_.link_kind));
    controls_.set_visible("lblMsg", setup_.link_kind == LinkKind::Usb);
}

void MainWindow::init_ctl() {
    // The refresh shows the image; it never changes it (see the list handlers).
    const bool outer = refreshing_;
    refreshing_ = true;
    // 1. Every control bound by its field descriptor.
    for (const Control& c : controls_.all()) {
        const auto tag = parse_field_tag(c.tag);
        if (!tag)
            continue;
        const auto value = get_bits(state_.image, tag->address, tag->bit, tag->width);
        if (!value)
            continue;
        const std::string name = c.name;  // the handlers may touch the control list
        if (tag->is_check())
            check_from_code(name, *value != 0);
        else if (tag->is_list())
            select_from_code(name, *value);
    }
    // 2-4. The lists and check boxes whose stored value is not a plain bit field.
    select_from_code("cboSLC", read_time_list(state_.image, kSequentialLockTime));
    select_from_code("cboORC", read_time_list(state_.image, kOutOfServiceTime));
    check_from_code("chkPass", read_option_byte(state_.image, kPasswordModification));
    check_from_code("chkSave", read_option_byte(state_.image, kBatterySaving));
    // 5. The decoders.
    read_lock1();
    read_freq();
    read_capcode();
    read_pass();
    read_baud();
    read_logo();
    READ_CONTROL();
    // 6.
    state_.SuppressClick = false;
    state_.InputErrorPending = false;
    // 7.
    AlertLength();
    refreshing_ = outer;
}

void MainWindow::READ_CONTROL() {
    const auto texts = pagerprog::READ_CONTROL(state_.image);
    for (int i = 0; i < kCallCodeCount; ++i)
        set_box_text(member_name("txtControl", i), texts[static_cast<std::size_t>(i)]);
}

void MainWindow::detect_range() {
    state_.SuppressClick = true;
    const RangeDecision d = pagerprog::detect_range(state_.image);
    if (d.show_frequency_modification)
        controls_.set_visible("chkCtl(1)", true);
    if (d.multiplier)
        state_.PllMultiplier = *d.multiplier;
    if (d.position)
        select_from_code("cboDefault", *d.position);
}

// ----- Tagged controls: the control's state goes into its bit field.

namespace {

void write_tagged(PagerImage& image, const Control* c, int value) {
    if (c == nullptr || value < 0 || value > 255)
        return;
    const auto tag = parse_field_tag(c->tag);
    if (!tag)
        return;
    set_bits(image, tag->address, tag->bit, static_cast<std::uint8_t>(value), tag->width);
}

}  // namespace

void MainWindow::chkCtl_Click(int index) {
    const Control* c = controls_.find(member_name("chkCtl", index));
    if (c != nullptr)
        write_tagged(state_.image, c, c->checked ? 1 : 0);
}

void MainWindow::cboCtl_Click(int index) {
    const Control* c = controls_.find(member_name("cboCtl", index));
    if (c != nullptr)
        write_tagged(state_.image, c, c->selected);
}

// ----- The range list

void MainWindow::cboDefault_Click() {
    if (state_.SuppressClick) {
        state_.SuppressClick = false;
        return;
    }
    const int position = range_position();
    if (position < 0 || position >= static_cast<int>(kFrequencyRanges.size()))
        return;
    if (position == kRange137) {
        // The list sits in picChannel: the holder comes forward with it.
        controls_.bring_to_front("picChannel");
        controls_.bring_to_front("cboChannel");
        controls_.set_visible("cboChannel", true);
    } else if (position == kRangeGp) {
        controls_.bring_to_front("Combo1");
        controls_.set_visible("Combo1", true);
    } else {
        controls_.set_visible("cboChannel", false);
        controls_.set_visible("Combo1", false);
    }

    const FrequencyRange& range = kFrequencyRanges[static_cast<std::size_t>(position)];
    state_.PllMultiplier = range.pll_multiplier;
    if (position == kRange137) {
        cboChannel_Click();
    } else {
        if (position != kRangeGp)
            state_.ChannelStep = range.channel_step;
        set_box_text("txtFreq", range.frequency);
        txtFreq_LostFocus();
    }
    init_ctl();
}

}  // namespace pagerprog
