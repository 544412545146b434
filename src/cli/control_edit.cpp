/*
 * Sets a window control from a NAME=VALUE word in two steps. check_edit refuses a word that does
 * not fit the control's kind without touching the window. apply_edit, which expects a word
 * check_edit passed, then drives the window as a user would. A message shown by the window during
 * apply_edit counts as a refusal, with the message itself as the reason.
 */
#include "cli/control_edit.h"

#include <algorithm>

#include "cli/shown_controls.h"
#include "codecs/box_text.h"

namespace pagerprog::cli {

namespace {

EditCheck refused(std::string error) {
    EditCheck check;
    check.error = std::move(error);
    return check;
}

// For example, entries a and b give "a", "b".
std::string quoted_list(const std::vector<std::string>& entries) {
    std::string out;
    for (const std::string& entry : entries) {
        if (!out.empty())
            out += ", ";
        out += "\"" + entry + "\"";
    }
    return out;
}

// Only spaces are trimmed; a text of spaces alone gives an empty string.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// The entry `value` names: its exact text, or else the one entry that matches it with
// blanks around both ignored (" 512 bps" answers to "512 bps").
std::optional<int> entry_index(const Control& list, std::string_view value) {
    // An exact match wins even if other entries match after trimming.
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        if (list.entries[i] == value)
            return static_cast<int>(i);
    }
    std::optional<int> found;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        if (trimmed(list.entries[i]) == trimmed(value)) {
            // Two entries equal after trimming make the value ambiguous: with " 512 bps" and "512
            // bps " listed, "512 bps" matches neither exactly and both after trimming, so nothing
            // is found.
            if (found)
                return std::nullopt;
            found = static_cast<int>(i);
        }
    }
    return found;
}

std::optional<bool> parse_bool(std::string_view value) {
    if (value == "true" || value == "1")
        return true;
    if (value == "false" || value == "0")
        return false;
    return std::nullopt;
}

bool has_control_character(std::string_view value) {
    return std::any_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so multi-byte characters are allowed.
        return byte < 0x20 || byte == 0x7F;
    });
}

}  // namespace

EditCheck check_edit(std::string_view assignment, const MainWindow& window) {
    const std::size_t equals = assignment.find('=');
    // The first '=' splits, so the value may hold '=': "A=b=c" sets A to "b=c". An empty name is
    // refused.
    if (equals == std::string_view::npos || equals == 0)
        return refused("\"" + std::string(assignment) + "\" is not NAME=VALUE");
    EditCheck check;
    check.edit.name = std::string(assignment.substr(0, equals));
    check.edit.value = std::string(assignment.substr(equals + 1));
    const std::string& name = check.edit.name;
    const std::string& value = check.edit.value;

    // Only controls the shown-control list knows can be set, whatever else the window holds.
    const Control* c = find_shown_control(name) ? window.find(name) : nullptr;
    if (c == nullptr)
        return refused("no control called " + name + " (pagerctl help set lists them)");
    switch (c->kind) {
        case ControlKind::CheckBox:
            if (!parse_bool(value))
                return refused(name + " is a check box: give true or false, not \"" + value + "\"");
            break;
        case ControlKind::List:
            if (!entry_index(*c, value))
                return refused(name + " has no entry \"" + value + "\"; its entries are " +
                               quoted_list(c->entries));
            break;
        case ControlKind::TextBox:
            if (has_control_character(value))
                return refused(name + ": the value holds a control character");
            // A max_length of zero or less sets no limit; the length is counted by text_length.
            if (c->max_length > 0 && text_length(value) > static_cast<std::size_t>(c->max_length))
                return refused(name + " holds at most " + std::to_string(c->max_length) +
                               " characters, \"" + value + "\" has " +
                               std::to_string(text_length(value)));
            break;
        // Any other kind is reported as a label.
        default:
            return refused(name + " is a label: it shows a value and cannot be set");
    }
    check.ok = true;
    return check;
}

EditOutcome apply_edit(const ControlEdit& edit, MainWindow& window, ConsoleMessages& messages) {
    EditOutcome outcome;
    const Control* c = window.find(edit.name);
    if (c == nullptr) {
        outcome.error = "no control called " + edit.name;
        return outcome;
    }
    // The control's tab page comes to the front first, as a person presses its tab.
    const std::string page = window.tab_page(edit.name);
    if (!page.empty() && window.active_page() != page)
        window.click(MainWindow::tab_button(page));
    // Checked after the tab switch. A control missing from the shown values passes unchecked, and
    // being behind is reported before hidden or disabled.
    for (const ShownValue& shown : shown_values(window)) {
        if (shown.name != edit.name)
            continue;
        if (shown.behind) {
            outcome.error = edit.name +
                            " is hidden behind another control in this configuration and cannot "
                            "be set";
            return outcome;
        }
        if (!shown.visible) {
            outcome.error = edit.name + " is hidden in this configuration and cannot be set";
            return outcome;
        }
        if (!shown.enabled) {
            outcome.error = edit.name + " is disabled and cannot be set";
            return outcome;
        }
    }

    // Any message from here on means the window refused the edit.
    const std::size_t before = messages.count();
    bool taken = false;
    switch (c->kind) {
        case ControlKind::CheckBox:
            // check_edit has passed, so the value parses.
            taken = window.set_checked(edit.name, *parse_bool(edit.value));
            break;
        case ControlKind::List: {
            const int index = *entry_index(*c, edit.value);
            // An entry already selected counts as taken without selecting it again.
            taken = c->selected == index || window.select(edit.name, index);
            break;
        }
        case ControlKind::TextBox: {
            taken = window.focus(edit.name);
            if (!taken)
                break;
            std::string typed;
            if (edit.value.empty()) {
                // Emptying the box: the text goes, the key (Delete) is released.
                window.set_text(edit.name, typed);
                window.key_up(edit.name);
            }
            // Each character goes in as a key press; the window may change or swallow it, so typed
            // holds only what it received. Typing stops when focus leaves the box or a message
            // appears.
            for (char key : edit.value) {
                const std::optional<char> received = window.key_press(edit.name, key);
                if (window.focused() != edit.name)
                    break;
                if (received)
                    typed += *received;
                window.set_text(edit.name, typed);
                window.key_up(edit.name);
                if (messages.count() != before)
                    break;
            }
            // Leaving the box runs its validation.
            if (messages.count() == before)
                window.focus("picTabBack");
            break;
        }
        default:
            break;
    }
    // Not ok with an empty error: the shown message is the reason.
    if (messages.count() != before)
        return outcome;  // the window's warning says why
    if (!taken) {
        outcome.error = "the window did not take " + edit.name + "=" + edit.value;
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

}  // namespace pagerprog::cli
