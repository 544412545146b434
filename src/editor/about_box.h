// The About box `frmAbout` (shown by ui::frmAbout) as a model of its controls:
// `lblTitle`, `lblVersion`, `Label3` (the channel-spacing line), three note labels, two
// lines and `cmdOK`.
#pragma once

#include <string_view>

#include "editor/control_set.h"
#include "editor/link_kind.h"

namespace pagerprog {

class AboutBox {
  public:
    AboutBox();

    // Fills the labels: `Label3` from the first entry of the main window's range list,
    // `lblTitle` by link kind.
    void Form_Load(std::string_view first_range_entry, LinkKind kind);
    // "OK" and the close box close the box; nothing else changes.
    void cmdOK_Click() { closed_ = true; }
    void Form_Unload() { closed_ = true; }
    bool closed() const { return closed_; }

    const ControlSet& controls() const { return controls_; }
    ControlSet& controls() { return controls_; }
    const Control* find(std::string_view name) const { return controls_.find(name); }

    // Client area in twips.
    static constexpr int kWidth = 5730;
    static constexpr int kHeight = 4215;

  private:
    ControlSet controls_;
    bool closed_ = false;
};

}  // namespace pagerprog
