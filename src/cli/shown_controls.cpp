#include "cli/shown_controls.h"

#include "cli/json_text.h"

namespace pagerprog::cli {

namespace {

// True when the control and every control holding it pass `test`.
template <typename Test>
bool along_containers(const MainWindow& window, const Control* c, Test test) {
    for (int depth = 0; c != nullptr && depth < 16; ++depth) {
        if (!test(*c))
            return false;
        if (c->container.empty())
            return true;
        c = window.find(c->container);
    }
    return c != nullptr;
}

// Another shown control lies on top of `name` or of a control holding it, within its tab
// page: the two channel-spacing lists share one place and only the one in front can be
// used. The page itself in the back does not count (the tab strip brings it forward).
bool covered_on_page(const MainWindow& window, std::string_view name) {
    const std::string covered = window.covered_control(name);
    return !covered.empty() && covered != window.tab_page(name);
}

}  // namespace

std::string ShownValue::display() const {
    switch (kind) {
        case ShownKind::Check:
            return checked ? "true" : "false";
        case ShownKind::List:
            return entry ? "\"" + *entry + "\"" : "(none)";
        case ShownKind::Text:
            break;
    }
    return "\"" + text + "\"";
}

nlohmann::ordered_json ShownValue::json() const {
    switch (kind) {
        case ShownKind::Check:
            return checked;
        case ShownKind::List:
            return entry ? nlohmann::ordered_json(*entry) : nlohmann::ordered_json();
        case ShownKind::Text:
            break;
    }
    return text;
}

std::vector<ShownValue> shown_values(const MainWindow& window) {
    std::vector<ShownValue> values;
    for (const ShownControl& shown : kShownControls) {
        const Control* c = window.find(shown.name);
        if (c == nullptr)
            continue;
        ShownValue v;
        v.name = std::string(shown.name);
        if (shown.caption_label.empty()) {
            v.caption = c->text;
        } else if (const Control* label = window.find(shown.caption_label)) {
            v.caption = label->text;
        }
        switch (c->kind) {
            case ControlKind::CheckBox:
            case ControlKind::OptionButton:
                v.kind = ShownKind::Check;
                v.checked = c->checked;
                break;
            case ControlKind::List:
                v.kind = ShownKind::List;
                if (c->selected >= 0 && c->selected < static_cast<int>(c->entries.size()))
                    v.entry = c->entries[static_cast<std::size_t>(c->selected)];
                break;
            default:
                v.kind = ShownKind::Text;
                v.text = c->text;
                break;
        }
        const bool shown_along =
            along_containers(window, c, [](const Control& x) { return x.visible; });
        v.behind = shown_along && covered_on_page(window, c->name);
        v.visible = shown_along && !v.behind;
        v.enabled = along_containers(window, c, [](const Control& x) { return x.enabled; });
        values.push_back(std::move(v));
    }
    return values;
}

std::optional<ShownControl> find_shown_control(std::string_view name) {
    for (const ShownControl& shown : kShownControls) {
        if (shown.name == name)
            return shown;
    }
    return std::nullopt;
}

}  // namespace pagerprog::cli
