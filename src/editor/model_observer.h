// What a view of the editor model (the GUI) is told when the model changes.
#pragma once

#include <string>

namespace pagerprog {

class ModelObserver {
  public:
    virtual ~ModelObserver() = default;
    // Some state of the named control changed (text, entries, selection, check, visible,
    // enabled, caption, colour, z-order, tag). The view reads the control again.
    virtual void control_changed(const std::string& name) = 0;
    // The keyboard focus is now on the named control ("" for none).
    virtual void focus_changed(const std::string& name) = 0;
};

}  // namespace pagerprog
