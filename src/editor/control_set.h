// The controls of one window, in the window's control order, found by name. Every change
// made through the setters is reported to the observer; a setter that changes nothing
// reports nothing and returns false.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/control.h"
#include "editor/model_observer.h"

namespace pagerprog {

class ControlSet {
  public:
    void add(Control control);

    const std::vector<Control>& all() const { return controls_; }
    Control* find(std::string_view name);
    const Control* find(std::string_view name) const;

    void set_observer(ModelObserver* observer) { observer_ = observer; }
    ModelObserver* observer() const { return observer_; }
    void notify(const std::string& name) const;

    bool set_text(std::string_view name, std::string_view text);
    bool set_visible(std::string_view name, bool visible);
    bool set_enabled(std::string_view name, bool enabled);
    bool set_checked(std::string_view name, bool checked);
    // -1 clears the selection; an index outside the entries is refused.
    bool set_selected(std::string_view name, int index);
    bool set_fore_color(std::string_view name, std::uint32_t color);
    bool set_tag(std::string_view name, std::string_view tag);
    // Puts the control in front of every other control of its container.
    bool bring_to_front(std::string_view name);

  private:
    std::vector<Control> controls_;
    std::unordered_map<std::string, std::size_t> index_;
    ModelObserver* observer_ = nullptr;
};

}  // namespace pagerprog
