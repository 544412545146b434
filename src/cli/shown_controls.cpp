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

// The two tab pages share one place; the tab strip brings either to the front, so the
// one behind is still within a person's reach.
bool is_tab_page(const Control& c) {
    return c.name == "picSet1" || c.name == "picSet2";
}

// True when another shown control of the same container lies exactly on top of `c`
// (the two channel-spacing lists share one place; only the one in front can be used).
bool covered(const MainWindow& window, const Control& c) {
    if (!c.design || is_tab_page(c))
        return false;
    for (const Control& other : window.controls()) {
        if (&other == &c || other.container != c.container || !other.visible || !other.design)
            continue;
        const Geometry& a = *c.design;
        const Geometry& b = *other.design;
        if (a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height &&
            other.z_order > c.z_order)
            return true;
    }
    return false;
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

std::string ShownValue::json() const {
    switch (kind) {
        case ShownKind::Check:
            return checked ? "true" : "false";
        case ShownKind::List:
            return entry ? json_string(*entry) : "null";
        case ShownKind::Text:
            break;
    }
    return json_string(text);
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
        v.visible = along_containers(
            window, c, [&window](const Control& x) { return x.visible && !covered(window, x); });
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
