// "Let pending window events run" for tests: nothing runs, the calls are counted.
#pragma once

#include "link/host.h"

namespace pagerprog::test {

class CountingPump final : public EventPump {
  public:
    void pump() override { ++count; }
    int count = 0;
};

}  // namespace pagerprog::test
