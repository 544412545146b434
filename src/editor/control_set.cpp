/*
 * Keeps the controls in a vector in the order they were added, with a map from name to position.
 * Each setter looks the control up, writes only when the value differs, and then notifies the
 * observer with the control's name. Adding a name that already exists replaces that control in its
 * old position.
 */
#include "editor/control_set.h"

#include <algorithm>

namespace pagerprog {

// The name is copied before the control is moved from. A replacement keeps its slot, so the map
// entry stays valid.
void ControlSet::add(Control control) {
    const std::string name = control.name;
    const auto found = index_.find(name);
    if (found != index_.end()) {
        controls_[found->second] = std::move(control);
        return;
    }
    index_.emplace(name, controls_.size());
    controls_.push_back(std::move(control));
}

Control* ControlSet::find(std::string_view name) {
    // The returned pointer stays valid only until a later `add` grows the vector and moves its
    // elements.
    const auto found = index_.find(std::string(name));
    return found == index_.end() ? nullptr : &controls_[found->second];
}

const Control* ControlSet::find(std::string_view name) const {
    const auto found = index_.find(std::string(name));
    return found == index_.end() ? nullptr : &controls_[found->second];
}

// Without an observer, a change is made but reported to no one.
void ControlSet::notify(const std::string& name) const {
    if (observer_ != nullptr)
        observer_->control_changed(name);
}

namespace {

// Returns true only when it wrote a new value; the setters use it so that an unchanged value sends
// no notification.
template <typename T, typename V>
bool assign(T& field, const V& value) {
    if (field == value)
        return false;
    field = value;
    return true;
}

}  // namespace

bool ControlSet::set_text(std::string_view name, std::string_view text) {
    Control* c = find(name);
    if (c == nullptr || !assign(c->text, text))
        return false;
    notify(c->name);
    return true;
}

bool ControlSet::set_visible(std::string_view name, bool visible) {
    Control* c = find(name);
    if (c == nullptr || !assign(c->visible, visible))
        return false;
    notify(c->name);
    return true;
}

bool ControlSet::set_enabled(std::string_view name, bool enabled) {
    Control* c = find(name);
    if (c == nullptr || !assign(c->enabled, enabled))
        return false;
    notify(c->name);
    return true;
}

bool ControlSet::set_checked(std::string_view name, bool checked) {
    Control* c = find(name);
    if (c == nullptr || !assign(c->checked, checked))
        return false;
    notify(c->name);
    return true;
}

bool ControlSet::set_selected(std::string_view name, int index) {
    Control* c = find(name);
    // The value -1 clears the selection. For a list of 3 entries, 3 or -2 is refused without
    // touching the control.
    if (c == nullptr || index < -1 || index >= static_cast<int>(c->entries.size()))
        return false;
    if (!assign(c->selected, index))
        return false;
    notify(c->name);
    return true;
}

bool ControlSet::set_fore_color(std::string_view name, std::uint32_t color) {
    Control* c = find(name);
    if (c == nullptr || !assign(c->fore_color, color))
        return false;
    notify(c->name);
    return true;
}

bool ControlSet::set_tag(std::string_view name, std::string_view tag) {
    Control* c = find(name);
    if (c == nullptr || !assign(c->tag, tag))
        return false;
    notify(c->name);
    return true;
}

bool ControlSet::bring_to_front(std::string_view name) {
    Control* c = find(name);
    if (c == nullptr)
        return false;
    // Only controls of the same container are compared. If any of them has a `z_order` at least as
    // large, the control gets the largest value + 1. Example: siblings 0 and 2 with the control at
    // 2 give 3. A control already above every sibling, or with no siblings, is left as it is and
    // returns false.
    int top = c->z_order;
    bool alone_on_top = true;
    for (const Control& other : controls_) {
        if (&other == c || other.container != c->container)
            continue;
        if (other.z_order >= c->z_order)
            alone_on_top = false;
        top = std::max(top, other.z_order);
    }
    if (alone_on_top)
        return false;
    c->z_order = top + 1;
    notify(c->name);
    return true;
}

}  // namespace pagerprog
