// The frequency box, the synthesizer readout and the two channel-spacing lists.
#include "codecs/numeric.h"
#include "codecs/synthesizer.h"
#include "editor/main_window.h"
#include "image/messages.h"
#include "image/pager_image.h"

namespace pagerprog {
namespace {

// The carriage-return code the Enter key sends.
constexpr char kEnter = 13;

std::optional<int> selection(const Control* c) {
    // A missing control and no selection (-1) both give no value.
    if (c == nullptr || c->selected < 0)
        return std::nullopt;
    return c->selected;
}

}  // namespace

// Built fresh on each call, so the codecs see the range list's current position.
SynthesizerState MainWindow::synthesizer_state() const {
    SynthesizerState s;
    s.range = range_position();
    s.ChannelStep = state_.ChannelStep;
    s.PllMultiplier = state_.PllMultiplier;
    return s;
}

void MainWindow::apply_frequency_result(const FrequencyEntryResult& r) {
    state_.ChannelStep = r.ChannelStep;
    if (!r.warning.empty())
        warn(r.warning);
    // Replaces the flag, so a good entry clears an earlier error; Open, Save As and the Pager
    // commands drop their action while it is set.
    state_.InputErrorPending = r.InputErrorPending;
    if (r.show_image_frequency)
        read_freq();
    if (r.refocus)
        move_focus("txtFreq");
}

void MainWindow::txtFreq_GotFocus() {
    set_box_text("txtFreq", "");
}

void MainWindow::txtFreq_KeyPress(char& key) {
    // Any key clears the pending error; Enter is swallowed and moving the focus away runs
    // txtFreq_LostFocus, which enters the value.
    state_.InputErrorPending = false;
    if (key == kEnter) {
        key = 0;
        move_focus("picTabBack");
    }
}

void MainWindow::txtFreq_KeyUp() {
    const std::string text = text_of("txtFreq");
    // An empty box is allowed, as GotFocus leaves it; anything else non-numeric warns and puts the
    // image's frequency back.
    if (!text.empty() && !is_numeric(text)) {
        warn(msg::kDecimalNumeric);
        read_freq();
    }
}

void MainWindow::txtFreq_LostFocus() {
    // Combo1's selection and the stored spacing choice go with the text into the entry codec.
    const FrequencyEntryContext context = entry_context(
        synthesizer_state(), selection(controls_.find("Combo1")), state_.SpacingChoice);
    apply_frequency_result(enter_frequency(state_.image, text_of("txtFreq"), context));
}

void MainWindow::SetFreqPLL(std::int32_t freq) {
    pagerprog::SetFreqPLL(state_.image, freq, synthesizer_state(), text_of("txtFreq"));
}

void MainWindow::read_pll() {
    const int range = range_position();
    const PllDisplay d = pagerprog::read_pll(state_.image, range, state_.PllMultiplier);
    controls_.set_text("lblMUTL", d.lblMUTL);
    controls_.set_text("lblINCD", d.lblINCD);
    controls_.set_text("lblPLLR", d.lblPLLR);
    controls_.set_text("lblPLLN", d.lblPLLN);
    // The step and channel label change only when the decoder gives them; otherwise the earlier
    // values stay.
    if (d.ChannelStep)
        state_.ChannelStep = *d.ChannelStep;
    if (d.lblCHANNEL)
        controls_.set_text("lblCHANNEL", *d.lblCHANNEL);
    controls_.set_visible("cboChannel", d.spacing_lists_visible);
    controls_.set_visible("Combo1", d.spacing_lists_visible);
    // Only during the refresh of a load, and only for the two ranges with a spacing list;
    // SuppressClick keeps cboChannel_Click and Combo1_Click from storing the entry again.
    if (state_.LoadingTable && d.spacing_list_entry && (range == kRange137 || range == kRangeGp)) {
        // Show the loaded step in the range's list without running its handler.
        const char* list = range == kRange137 ? "cboChannel" : "Combo1";
        state_.SuppressClick = true;
        select_from_code(list, *d.spacing_list_entry);
        if (range == kRange137)
            controls_.bring_to_front("picChannel");
        controls_.bring_to_front(list);
        state_.SuppressClick = false;
    }
    if (d.frequency_text)
        set_box_text("txtFreq", *d.frequency_text);
}

void MainWindow::cboChannel_Click() {
    if (state_.SuppressClick)
        return;
    const Control* list = controls_.find("cboChannel");
    // No selection or an empty pick leaves the image and state untouched; a pick stores choice,
    // step and multiplier, then init_ctl redisplays everything.
    if (list == nullptr || list->selected < 0)
        return;
    const auto pick = choose_cboChannel_entry(state_.image, list->selected, synthesizer_state(),
                                              text_of("txtFreq"));
    if (!pick)
        return;
    state_.SpacingChoice = pick->SpacingChoice;
    state_.ChannelStep = pick->state.ChannelStep;
    state_.PllMultiplier = pick->state.PllMultiplier;
    controls_.set_visible("chkCtl(1)", pick->frequency_modification_visible);
    init_ctl();
}

void MainWindow::Combo1_Click() {
    if (state_.SuppressClick)
        return;
    const Combo1Pick pick = choose_Combo1_entry(state_.image, selection(controls_.find("Combo1")),
                                                synthesizer_state(), state_.SpacingChoice);
    controls_.set_visible("chkCtl(1)", pick.frequency_modification_visible);
    // "Frequency Modification Enable" shows the bit the pick stored; its handler writes
    // the same bit back.
    const auto modification = get_bits(state_.image, kFreqModifyAddress, kFreqModifyBit, 1);
    // An unreadable bit shows unticked.
    check_from_code("chkCtl(1)", modification.value_or(0) != 0);
    state_.PllMultiplier = pick.state.PllMultiplier;
    state_.ChannelStep = pick.state.ChannelStep;
    // The box gets the range's start frequency before the entry result, which may show the image's
    // frequency or refocus the box.
    set_box_text("txtFreq", kGpStartFrequency);
    apply_frequency_result(pick.entry);
}

}  // namespace pagerprog
