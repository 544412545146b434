// What a link reported to its observer, for tests: every progress position, direction,
// activity and polling report in order, and the last report of each kind.
#pragma once

#include <optional>
#include <vector>

#include "link/link_observer.h"

namespace pagerprog::test {

class RecordingObserver final : public LinkObserver {
  public:
    void progress_shown(bool value) override { shown = value; }
    void progress_maximum(int value) override { maximum = value; }
    void progress_position(int position) override { positions.push_back(position); }
    void progress_direction(TransferDirection value) override {
        direction = value;
        directions.push_back(value);
    }
    void activity(LinkActivity value) override {
        current_activity = value;
        activities.push_back(value);
    }
    void connection(bool value) override { connected = value; }
    void polling(bool run) override { polling_calls.push_back(run); }

    bool shown = false;
    std::optional<int> maximum;  // none reported
    std::vector<int> positions;
    std::optional<TransferDirection> direction;  // the last one; none reported
    std::vector<TransferDirection> directions;
    LinkActivity current_activity = LinkActivity::None;
    std::vector<LinkActivity> activities;
    std::optional<bool> connected;  // none reported
    std::vector<bool> polling_calls;
};

}  // namespace pagerprog::test
