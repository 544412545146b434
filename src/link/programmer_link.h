// What the programming runs ask of a programmer link, whichever board the build drives:
// the parallel-port board or the USB-serial board. Callers never need to know which:
// every step that differs between the two is a call here.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "image/pager_image.h"
#include "link/link_observer.h"

namespace pagerprog {

class ProgrammerLink {
  public:
    virtual ~ProgrammerLink() = default;

    // Start-up preparation, before anything else of the program's start-up: the
    // parallel-port link measures its delay loop (caltime); other links need nothing.
    virtual void prepare() {}
    // Finds the board; false when none answers. The parallel-port link tells the user
    // then; the USB link's discovery is silent outside the start-up.
    virtual bool detect_programmer() = 0;
    // The start-up's detection (StartupDetect): the USB link pauses the connection
    // polling while it searches, starts it afterwards and tells the user when no board
    // answered.
    virtual bool detect_at_startup() { return detect_programmer(); }
    // The detection a Pager command runs before it transfers (Verify): when no board
    // answers, the user has been told by the time it returns false.
    virtual bool detect_for_command() { return detect_programmer(); }
    // Receives one line after each transfer saying how its steps were timed (--verbose);
    // a link without timed steps says nothing.
    virtual void set_timing_log(std::function<void(std::string_view)> /*log*/) {}
    // Writes the whole image, verifies it and shows "Write Success!" after a clean
    // verify. TransferError tells the outcome.
    virtual void WriteSeqential(const PagerImage& image) = 0;
    // Reads the whole pager and shows "Read Success!" on success; TransferError tells
    // the outcome and bytes_read() holds what came in.
    virtual void ReadSquential() = 0;
    // The bytes of the last read: image indices 0 to 75 at their own indices (the
    // parallel-port link keeps the received checksum at index 76). Empty before the
    // first read. Copy them into the image only when TransferError is false.
    virtual std::span<const std::uint8_t> bytes_read() const = 0;
    // Compares the pager with `image`; shows its own error message on a mismatch and
    // none on success.
    virtual void verify(const PagerImage& image) = 0;
    // Puts the link in its idle state after a programming step (the parallel port's
    // data register back to 252).
    virtual void idle() = 0;

    // Outcome flag of the current transfer step: true after any failure.
    virtual bool TransferError() const = 0;
    virtual void set_TransferError(bool value) = 0;

    // Who hears what the link reports (link_observer.h); null for nobody. The observer
    // must outlive the link or be taken away first.
    void set_observer(LinkObserver* observer) { observer_ = observer; }
    LinkObserver* observer() const { return observer_; }

    // Why the hardware could not be reached, for the user; empty when nothing is known.
    virtual std::string access_problem() const { return {}; }
    // Why the last transfer could not even begin (the port held by another program),
    // for the user, beside the transfer's error message; empty when it began.
    virtual std::string transfer_problem() const { return {}; }

  protected:
    // The observer, or one that hears nothing.
    LinkObserver& report() const {
        static LinkObserver nobody;
        return observer_ != nullptr ? *observer_ : nobody;
    }

  private:
    LinkObserver* observer_ = nullptr;
};

}  // namespace pagerprog
