/*
 * Drives the USB programmer board over a serial port. Discovery probes each COM entry of the port
 * map with an identify frame and keeps the first port that answers correctly. Reads and writes
 * split the range into blocks, with one request and one checked reply per block. All waits go
 * through wait_until, which pumps window events between short serial waits; busy_, raised by
 * BusyGuard, tells the connection poll to stay out meanwhile. A failing serial call or an
 * exception during a transfer ends in lost_link, which forgets the port, while a timeout or a bad
 * reply only closes it.
 */
#include "link/usb_link.h"

#include <algorithm>
#include <array>
#include <limits>

#include "image/messages.h"
#include "image/startup_tables.h"
#include "link/clock.h"
#include "link/serial_lib.h"
#include "link/usb_frame.h"
#include "link/usb_port_list.h"

namespace pagerprog {

namespace {

// More bytes than any reply: waiting for them is a plain pause.
constexpr int kNoReplyThatLong = std::numeric_limits<int>::max();

// Marks the link busy for the lifetime of the guard.
class BusyGuard {
  public:
    // A depth counter rather than a flag, so nested guards keep the link busy until the outermost
    // one ends.
    explicit BusyGuard(int& depth) : depth_(depth) { ++depth_; }
    ~BusyGuard() { --depth_; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

  private:
    int& depth_;
};

// The port count is kept as a 16-bit value; a longer list counts as 32767.
std::int16_t clamp_count(std::size_t count) {
    return static_cast<std::int16_t>(
        std::min<std::size_t>(count, std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

UsbLink::UsbLink(SerialLib& serial, SerialPortList& ports, Clock& clock, Messages& messages,
                 EventPump& pump)
    : serial_(serial), ports_(ports), clock_(clock), messages_(messages), pump_(pump) {}

void UsbLink::show(std::string_view text, MessageIcon icon) {
    messages_.show(text, icon);
}

std::int16_t UsbLink::count_serial_ports() {
    return clamp_count(ports_.EnumValues().size());
}

// --- Waiting ------------------------------------------------------------------------

UsbLink::Wait UsbLink::wait_until(std::uint32_t timeout_ms, int slice_bytes,
                                  FailedSlice failed_slice,
                                  const std::function<std::optional<Wait>()>& look) {
    // The look runs before the timeout check, so a reply present at the deadline is still taken,
    // and a timeout of 0 looks exactly once.
    const std::uint32_t start = clock_.milliseconds();
    for (;;) {
        const std::uint32_t elapsed = elapsed_ms(start, clock_.milliseconds());
        if (const std::optional<Wait> seen = look()) {
            return *seen;
        }
        if (elapsed >= timeout_ms) {
            return Wait::TimedOut;
        }
        pump_.pump();
        // Each slice lasts at most kUsbPumpSliceMs and never runs past the deadline.
        const std::uint32_t slice = std::min(kUsbPumpSliceMs, timeout_ms - elapsed);
        // wait_input may return early once slice_bytes bytes are queued; its failure ends the wait
        // only with FailedSlice::Ends.
        if (serial_.wait_input(UsbPort_, slice_bytes, slice) < 0 &&
            failed_slice == FailedSlice::Ends) {
            return Wait::Failed;
        }
    }
}

void UsbLink::wait_ms(std::uint32_t ms) {
    // Every slice is a plain pause, also on a port that has failed.
    wait_until(ms, kNoReplyThatLong, FailedSlice::Ignored, [] { return std::optional<Wait>(); });
}

UsbLink::Wait UsbLink::wait_for_byte(std::uint8_t wanted, std::uint32_t timeout_ms) {
    // The probe uses this to skip bytes ahead of the reply's name. The wanted byte is consumed as
    // well, which is why probe_port puts it back at reply[0].
    return wait_until(timeout_ms, 1, FailedSlice::Ends, [&]() -> std::optional<Wait> {
        // Any other byte is dropped.
        if (serial_.sio_getch(UsbPort_) == wanted) {
            return Wait::Ready;
        }
        return std::nullopt;
    });
}

UsbLink::Wait UsbLink::wait_for_queue(int count, std::uint32_t timeout_ms) {
    // A failed slice is seen by the next look at the queue.
    return wait_until(timeout_ms, count, FailedSlice::Ignored, [&]() -> std::optional<Wait> {
        const int queued = serial_.sio_iqueue(UsbPort_);
        // A negative queue length means the port has failed, whether or not a slice reported it.
        if (queued < 0) {
            return Wait::Failed;
        }
        if (queued >= count) {
            return Wait::Ready;
        }
        return std::nullopt;
    });
}

// --- Port -----------------------------------------------------------------------------

bool UsbLink::open_usb_port(std::int16_t port) {
    if (serial_.sio_open(port) != 0) {
        // Kept so that a discovery that fails can tell why a port could not be used.
        access_problem_ = serial_.open_problem(port);
        serial_.sio_close(port);
        return false;
    }
    // Every open sets 9600 baud 8N1, the board's line; a port that refuses these settings is
    // closed again.
    if (serial_.sio_ioctl(port, kSioBaud9600, kSioMode8N1) != 0) {
        serial_.sio_close(port);
        return false;
    }
    return true;
}

void UsbLink::close_if_open() {
    // A negative sio_lstatus is taken to mean the port is not open, so only an open port is
    // closed.
    if (serial_.sio_lstatus(UsbPort_) >= 0) {
        serial_.sio_close(UsbPort_);
    }
}

// --- Discovery ------------------------------------------------------------------------

bool UsbLink::probe_port(const std::vector<std::uint8_t>& request) {
    // Each probe starts from a closed port and opens it afresh with the line settings.
    if (serial_.sio_lstatus(UsbPort_) >= 0) {
        serial_.sio_close(UsbPort_);
    }
    if (!open_usb_port(UsbPort_)) {
        return false;
    }
    const int length = static_cast<int>(request.size());
    // A port whose flush or write fails cannot answer: it is not waited for.
    bool ok = serial_.sio_flush(UsbPort_, kSioFlushBoth) >= 0 &&
              serial_.sio_write(UsbPort_, request.data(), length) == length &&
              wait_for_byte(kUsbNameFirstByte, kUsbProbeWindowMs) == Wait::Ready &&
              wait_for_queue(kUsbProbeReplyLength - 1, kUsbProbeWindowMs) == Wait::Ready;
    // A silent port costs one probe window, because the wait for the name byte times out and the
    // rest is skipped; a port that starts answering gets a second window for the other 16 bytes.
    if (ok) {
        std::array<std::uint8_t, kUsbProbeReplyLength> reply{};
        // wait_for_byte already consumed the first name byte; putting it back lets the sum check
        // and the comparison see the whole 17-byte reply.
        reply[0] = kUsbNameFirstByte;
        const int rest = static_cast<int>(reply.size()) - 1;
        const auto& expected = usb_frame_tables().UsbProbeReply;
        // The expected reply is compared over its own length from the start; the sum is checked
        // over the whole reply.
        ok = serial_.sio_read(UsbPort_, reply.data() + 1, rest) == rest &&
             usb_frame_sum_ok(reply) && std::equal(expected.begin(), expected.end(), reply.begin());
    }
    // Closed whether or not the port answered; transfers reopen it through UsbPort_.
    serial_.sio_close(UsbPort_);
    return ok;
}

bool UsbLink::find_usb_programmer() {
    // The link stays busy for the whole search, so a tick reached through the event pumping inside
    // the probes does not start a second discovery.
    const BusyGuard guard(busy_);
    access_problem_.clear();
    if (StartupDetect_) {
        // Only start-up detection pauses the polling and shows the warning in here.
        report().polling(false);
    }
    pump_.pump();
    const std::vector<std::uint8_t> request = usb_frame_tables().UsbProbeRequest;
    const std::vector<std::string> entries = ports_.EnumValues();
    for (const std::string& entry : entries) {
        const auto port = com_port_number(entry);
        if (!port) {
            continue;  // names no port: counts as not answering
        }
        // Set before probing because probe_port and the waits all act on UsbPort_.
        UsbPort_ = *port;
        bool answered = false;
        try {
            answered = probe_port(request);
        } catch (...) {
            // probe_port's calls into the serial library (sio_open to sio_read, and the
            // trace around them) may throw, std::bad_alloc at least. A port whose
            // handling fails counts as silent; leave it closed.
            try {
                close_if_open();
            } catch (...) {
                // sio_lstatus or sio_close threw as well: the port is given up.
            }
        }
        if (answered) {
            // Recording the map size now keeps the poll from running discovery again merely
            // because the map grew before this search.
            SerialPortCount_ = clamp_count(entries.size());
            access_problem_.clear();
            if (StartupDetect_) {
                report().polling(true);
            }
            return true;
        }
    }
    if (StartupDetect_) {
        show(msg::kUsbBoardNotResponding, MessageIcon::Warning);
    }
    // No port answered; access_problem_ keeps the problem of the last port whose open failed, if
    // any did.
    UsbPort_ = -1;
    if (StartupDetect_) {
        report().polling(true);
    }
    return false;
}

bool UsbLink::detect_at_startup() {
    StartupDetect_ = true;
    const bool found = find_usb_programmer();
    StartupDetect_ = false;
    return found;
}

bool UsbLink::detect_for_command() {
    const bool found = find_usb_programmer();
    // find_usb_programmer warns only during start-up detection, so outside it the warning is shown
    // here; either way it appears once.
    if (!found && !StartupDetect_) {
        show(msg::kUsbBoardNotResponding, MessageIcon::Warning);
    }
    return found;
}

// --- Lost link ------------------------------------------------------------------------

bool UsbLink::lost_link(bool from_read) {
    // Each cleanup step is guarded on its own, so a throwing port or port list cannot stop the
    // link from being marked down.
    try {
        close_if_open();
    } catch (...) {
        // sio_lstatus or sio_close of the serial library threw: the port is given up.
    }
    try {
        // With the count refreshed, only a port added after this loss counts as new to the poll;
        // the poll's retry wait covers a port that stayed listed.
        SerialPortCount_ = count_serial_ports();
    } catch (...) {
        // The port list's EnumValues (the registry or the port map) threw: no ports.
        SerialPortCount_ = 0;
    }
    UsbPort_ = -1;
    report().connection(false);
    show(from_read ? msg::kReadError : msg::kWriteError, MessageIcon::None);
    // Only the read path sets TransferError_ here; usb_WriteSeqential derives it from the false
    // return.
    if (from_read) {
        TransferError_ = true;
    }
    // Always false, so callers can return it directly.
    return false;
}

// --- Read -----------------------------------------------------------------------------

namespace {

// Blocks run from 1 up to kUsbMaxBlock, the largest n whose write length n + 2 still fits one
// byte.
bool block_ok(int block) {
    return block >= 1 && block <= kUsbMaxBlock;
}

}  // namespace

bool UsbLink::usb_read(int first, int last, int block) {
    // The request carries a 16-bit byte address.
    if (first < 0 || last < first || last > 0xFFFF || !block_ok(block)) {
        TransferError_ = true;
        return false;
    }
    const BusyGuard guard(busy_);
    // Indexed by byte address, so the buffer holds last + 1 zeroed bytes even when the read starts
    // above 0.
    UsbReadBuffer_.assign(static_cast<std::size_t>(last) + 1, 0);
    pump_.pump();
    try {
        return read_blocks(first, last, block);
    } catch (...) {
        // read_blocks' calls into the serial library, the progress view and the event
        // pump, and its reply buffer, may throw (std::bad_alloc at least).
        return lost_link(true);
    }
}

bool UsbLink::read_blocks(int first, int last, int block) {
    // Progress is reported only for reads from address 0, which are the whole-image reads of
    // usb_ReadSquential and usb_verify.
    const bool from_zero = first == 0;
    if (serial_.sio_lstatus(UsbPort_) < 0) {
        open_usb_port(UsbPort_);
    }
    if (serial_.sio_flush(UsbPort_, kSioFlushBoth) < 0) {
        return lost_link(true);
    }
    std::vector<std::uint8_t> reply;
    while (first <= last) {
        // Example: first 0, last 75 and block 32 give requests for 32, 32 and 12 bytes.
        const int n = first + block - 1 <= last ? block : last - first + 1;
        const std::vector<std::uint8_t> request = usb_read_request(first, n);
        const int request_length = static_cast<int>(request.size());
        if (serial_.sio_write(UsbPort_, request.data(), request_length) != request_length) {
            return lost_link(true);
        }
        wait_ms(kUsbReadPauseMs);
        // The reply holds the n data bytes plus 15 frame bytes, so 32 data bytes make a 47-byte
        // reply.
        const int reply_length = n + static_cast<int>(kUsbFrameOverhead);
        const Wait waited = wait_for_queue(reply_length, kUsbReadTimeoutMs);
        if (waited == Wait::Failed) {
            return lost_link(true);
        }
        // A timeout or a bad sum only closes the port; unlike lost_link, the board stays known and
        // a later transfer reopens it.
        if (waited == Wait::TimedOut) {
            show(msg::kReadTimeOut, MessageIcon::None);
            close_if_open();
            TransferError_ = true;
            return false;
        }
        reply.assign(static_cast<std::size_t>(reply_length), 0);
        if (serial_.sio_read(UsbPort_, reply.data(), reply_length) != reply_length) {
            return lost_link(true);
        }
        if (!usb_frame_sum_ok(reply)) {
            show(msg::kReadError, MessageIcon::None);
            close_if_open();
            TransferError_ = true;
            return false;
        }
        // The data starts at offset 13, after the name, the command and the length.
        std::copy_n(reply.begin() + kUsbPayloadOffset, n, UsbReadBuffer_.begin() + first);
        first += block;
        if (from_zero) {
            // After each block, every position from 0 up to the new first is reported, with events
            // pumped after each one.
            for (int position = 0; position <= first; ++position) {
                report().progress_position(position);
                pump_.pump();
            }
        }
    }
    // The port is closed after each successful transfer; a close that fails counts as a lost link.
    if (serial_.sio_close(UsbPort_) < 0) {
        return lost_link(true);
    }
    TransferError_ = false;
    return true;
}

// --- Write ----------------------------------------------------------------------------

bool UsbLink::usb_write(std::span<const std::uint8_t> source, int first, int last, int block) {
    // The request carries a 16-bit word address.
    if (first < 0 || last < first || static_cast<std::size_t>(last) >= source.size() ||
        first / 2 > 0xFFFF || !block_ok(block)) {
        // A rejected range returns false without touching the port or TransferError_; last must
        // lie inside source, and the word address first / 2 must fit in 16 bits.
        return false;
    }
    const BusyGuard guard(busy_);
    try {
        return write_blocks(source, first, last, block);
    } catch (...) {
        // write_blocks' calls into the serial library, the progress view and the event
        // pump, and its request buffers, may throw (std::bad_alloc at least).
        return lost_link(false);
    }
}

bool UsbLink::write_blocks(std::span<const std::uint8_t> source, int first, int last, int block) {
    if (serial_.sio_lstatus(UsbPort_) < 0) {
        open_usb_port(UsbPort_);
    }
    if (serial_.sio_flush(UsbPort_, kSioFlushBoth) < 0) {
        return lost_link(false);
    }
    // Progress counts bytes from first to last and stays shown; after a successful write,
    // usb_verify takes it over.
    report().progress_shown(true);
    report().progress_maximum(last);
    report().progress_position(first);
    report().progress_direction(TransferDirection::ToPager);
    report().activity(LinkActivity::Writing);
    int shown = 0;
    pump_.pump();

    const auto& expected_ack = usb_frame_tables().UsbWriteAck;
    std::array<std::uint8_t, kUsbWriteAckLength> ack{};
    while (first <= last) {
        // Same block split as reads; each data slice comes from source at the byte address the
        // request names.
        const int n = first + block - 1 <= last ? block : last - first + 1;
        const std::vector<std::uint8_t> request = usb_write_request(
            source.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(n)), first);
        const int request_length = static_cast<int>(request.size());
        if (serial_.sio_write(UsbPort_, request.data(), request_length) != request_length) {
            return lost_link(false);
        }
        // The board answers each block with a 16-byte acknowledgement, which is then compared byte
        // for byte with the expected one.
        const Wait waited = wait_for_queue(static_cast<int>(ack.size()), kUsbWriteTimeoutMs);
        if (waited == Wait::Failed) {
            return lost_link(false);
        }
        // As with reads, a timeout or a wrong acknowledgement closes the port but keeps the board
        // known.
        if (waited == Wait::TimedOut) {
            show(msg::kWriteError, MessageIcon::None);
            close_if_open();
            return false;
        }
        const int ack_length = static_cast<int>(ack.size());
        if (serial_.sio_read(UsbPort_, ack.data(), ack_length) != ack_length) {
            return lost_link(false);
        }
        if (!std::equal(ack.begin(), ack.end(), expected_ack.begin(), expected_ack.end())) {
            show(msg::kWriteError, MessageIcon::None);
            close_if_open();
            return false;
        }
        first += n;
        // Reports the positions from the end of the previous block up to the end of this one.
        for (int position = shown; position <= first; ++position) {
            report().progress_position(position);
        }
        shown = first;
    }
    if (serial_.sio_close(UsbPort_) < 0) {
        return lost_link(false);
    }
    return true;
}

// --- Entries --------------------------------------------------------------------------

void UsbLink::usb_WriteSeqential(const PagerImage& image) {
    // Verification runs only after the whole write succeeded, and the success message only when
    // verification set no error.
    const bool ok = usb_write(image, 0, kImageUpperBound, kUsbBlockSize);
    TransferError_ = !ok;
    if (ok) {
        usb_verify(image);
        if (!TransferError_) {
            show(msg::kWriteSuccess, MessageIcon::Information);
        }
    }
}

void UsbLink::usb_ReadSquential() {
    report().progress_shown(true);
    report().activity(LinkActivity::Reading);
    pump_.pump();
    // Cleared first so that only this read decides the result.
    TransferError_ = false;
    const bool ok = usb_read(0, kImageUpperBound, kUsbBlockSize);
    // Progress and activity are reset only on success; each failing path of the read has already
    // shown its own message.
    if (ok) {
        if (!TransferError_) {
            show(msg::kReadSuccess, MessageIcon::Information);
        }
        report().progress_shown(false);
        report().activity(LinkActivity::None);
    } else {
        TransferError_ = true;
    }
}

void UsbLink::usb_verify(const PagerImage& image) {
    // Cleared first, so afterwards it names only a mismatch found by this verification.
    first_mismatch_.reset();
    report().progress_shown(true);
    report().progress_position(0);
    report().progress_direction(TransferDirection::FromPager);
    report().activity(LinkActivity::Verifying);
    pump_.pump();
    const bool ok = usb_read(0, kImageUpperBound, kUsbBlockSize);
    if (!ok) {
        TransferError_ = true;
        return;
    }
    // Stops at the first differing byte, whose index is kept in first_mismatch_.
    for (int i = 0; i <= kImageUpperBound; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (UsbReadBuffer_[at] != image[at]) {
            first_mismatch_ = i;
            show(msg::kVerifyError, MessageIcon::Warning);
            TransferError_ = true;
            return;
        }
    }
}

}  // namespace pagerprog
