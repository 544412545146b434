// What a programmer link reports while it works, as meanings: the progress and the
// activity of a transfer, whether the board is connected, and whether the connection
// polling should run. The link knows nothing of how they are shown; the editor model
// turns them into the windows' captions, colours and enabled states, and tests record
// them. Every report has an empty default, so an observer takes only what it shows.
#pragma once

namespace pagerprog {

// What the transfer under way is doing; None once it is over.
enum class LinkActivity { None, Writing, Reading, Verifying };

// Which way the bytes of the transfer under way go: into the pager (a write) or out of
// it (a read, and the read of a verify).
enum class TransferDirection { ToPager, FromPager };

class LinkObserver {
  public:
    virtual ~LinkObserver() = default;

    // The progress of a transfer: shown or hidden, its maximum, its position and which
    // way the counted bytes go. A position above the maximum counts as complete (a
    // write ends one past it).
    virtual void progress_shown(bool /*shown*/) {}
    virtual void progress_maximum(int /*maximum*/) {}
    virtual void progress_position(int /*position*/) {}
    virtual void progress_direction(TransferDirection /*direction*/) {}
    virtual void activity(LinkActivity /*activity*/) {}

    // Whether the board can be reached: the verdict of the connection polling, and
    // false when a transfer has lost the board.
    virtual void connection(bool /*connected*/) {}
    // Whether the connection polling should run: it pauses while the start-up search
    // or one of its own ticks runs, and runs again (or starts) when that has ended.
    virtual void polling(bool /*run*/) {}
};

}  // namespace pagerprog
