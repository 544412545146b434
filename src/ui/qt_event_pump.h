// "Let pending window events run" for the GUI.
#pragma once

#include "link/host.h"

namespace pagerprog::ui {

class QtEventPump final : public EventPump {
  public:
    void pump() override;
};

}  // namespace pagerprog::ui
