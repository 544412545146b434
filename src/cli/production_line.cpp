/*
 * Checks the production options and runs the loop that writes one pager after another.
 * production_options accepts --count, --log and --no-wait only alongside --auto-increase, maps
 * "1", "2" or "both" to the two raise flags and bounds the count. run_production_line opens the
 * optional CSV log, ticks the auto-increase boxes, selects Write Mode and detects the board, in
 * that order. Each pass then reads the two capcodes, may wait for Enter, stops if a raised capcode
 * cannot go further, writes, saves the window's file and logs one row. The run ends at the first
 * failure, at end of input or when the count is reached.
 */
#include "cli/production_line.h"

#include <charconv>
#include <memory>
#include <vector>

#include "cli/csv_log.h"
#include "cli/exit_status.h"
#include "cli/programming_session.h"
#include "codecs/capcode_increase.h"

namespace pagerprog::cli {

namespace {

// ok stays false and options stays empty, so callers only need to read error.
ProductionOptionsResult refused(std::string error) {
    ProductionOptionsResult r;
    r.error = std::move(error);
    return r;
}

// Accepts only text that is a whole decimal long: "", "12x", " 5", "+5" and out-of-range text all
// give nullopt, while "-3" parses and is left to the caller's range check.
std::optional<long> parse_number(std::string_view text) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end)
        return std::nullopt;
    return value;
}

// Joins with " | ": {"a", "b"} gives "a | b", and an empty list gives "". An empty first text adds
// no separator, so {"", "a"} gives "a".
std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) {
        if (!out.empty())
            out += " | ";
        out += t;
    }
    return out;
}

// Results in the log's "result" column.
constexpr std::string_view kResultOk = "ok";
constexpr std::string_view kResultFailed = "failed";
// Marks a pager that was written while the file could not be saved, so the file still holds the
// capcodes that pager now has.
constexpr std::string_view kResultNotSaved = "written-not-saved";
constexpr std::string_view kResultRefused = "refused";

}  // namespace

// Without --auto-increase the result is ok with no options, which the caller treats as a plain
// write; stray production options are refused rather than ignored.
ProductionOptionsResult production_options(const Arguments& args) {
    ProductionOptionsResult r;
    const auto which = args.value("--auto-increase");
    if (!which) {
        for (std::string_view option : {"--count", "--log", "--no-wait"}) {
            if (args.has(option))
                return refused(std::string(option) + " belongs to --auto-increase");
        }
        r.ok = true;
        return r;
    }
    ProductionOptions o;
    if (*which == "1") {
        o.raise_first = true;
    } else if (*which == "2") {
        o.raise_second = true;
    } else if (*which == "both") {
        o.raise_first = o.raise_second = true;
    } else {
        return refused("--auto-increase takes 1, 2 or both, not \"" + *which + "\"");
    }
    if (const auto count = args.value("--count")) {
        const auto n = parse_number(*count);
        // A count of "0" or "1000001" is refused; once the bound check passes, the value fits in
        // an int.
        if (!n || *n < 1 || *n > kMaxProductionCount)
            return refused("--count takes a number of pagers from 1 to " +
                           std::to_string(kMaxProductionCount) + ", not \"" + *count + "\"");
        o.count = static_cast<int>(*n);
    }
    if (const auto log = args.value("--log"))
        o.log = std::filesystem::path(*log);
    o.wait_for_enter = !args.has("--no-wait");
    // Without a count, the loop's only exit would be end of input, which --no-wait never reads.
    if (!o.wait_for_enter && !o.count)
        return refused("--no-wait needs --count, so that the run ends");
    r.options = o;
    r.ok = true;
    return r;
}

int run_production_line(ProgrammingSession& session, const std::filesystem::path& in,
                        const ProductionOptions& options, CliIo& io) {
    std::unique_ptr<CsvLog> log;
    if (options.log) {
        log = std::make_unique<CsvLog>(*options.log);
        // A log that cannot be opened stops the run before any box is ticked or the board is
        // touched.
        if (!log->ok()) {
            session.error(log->error());
            return kExitUsage;
        }
    }
    MainWindow& window = session.window().window();
    // The auto-increase boxes are ticked while editing is allowed, then the
    // configuration is locked with "Write Mode", as on the window.
    if ((options.raise_first && !window.set_checked("optAuto1", true)) ||
        (options.raise_second && !window.set_checked("optAuto2", true))) {
        session.error("the auto-increase boxes could not be ticked");
        return kExitFailed;
    }
    session.choose_write_mode();
    // Detection runs once, after the configuration is set, and not again for each pager.
    if (!session.detect())
        return kExitFailed;

    // Indexed like the capcode boxes: 0 for capcode 1, 1 for capcode 2.
    const std::array<bool, 2> raised{options.raise_first, options.raise_second};
    int written = 0;
    // pager counts passes and written counts saved pagers; every failure returns, so pager is
    // always written + 1 at the top of a pass.
    for (int pager = 1; !options.count || written < *options.count; ++pager) {
        // The capcodes this pager gets: what the boxes stand for, as set_capcode reads them.
        std::array<std::string, 2> box_texts;
        for (std::size_t i = 0; i < 2; ++i) {
            // A missing box is read as empty text.
            const Control* box = window.find(i == 0 ? "txtAddr(0)" : "txtAddr(1)");
            box_texts[i] = box != nullptr ? box->text : std::string{};
        }
        const std::string c1 = std::to_string(capcode_in_box(window.image(), 0, box_texts[0]));
        const std::string c2 = std::to_string(capcode_in_box(window.image(), 1, box_texts[1]));
        // Returns false only when a log exists and the append fails; with no log it always
        // succeeds.
        const auto log_row = [&](std::string_view result, const std::string& message) {
            if (log && !log->append({iso8601_now(), c1, c2, std::string(result), message})) {
                session.error(log->error());
                return false;
            }
            return true;
        };

        if (options.wait_for_enter) {
            io.out << "Pager " << pager << ": capcode 1 " << c1 << ", capcode 2 " << c2
                   << ". Seat the pager and press Enter (end of input stops).\n";
            io.out.flush();
            std::string line;
            // End of input counts as a normal stop and reports how many pagers were finished.
            if (!std::getline(io.in, line)) {
                io.out << "End of input: " << written << " pager(s) written.\n";
                return kExitOk;
            }
        }

        // A capcode at the limit cannot be raised after the write, so the next run would
        // write it again: the line stops before writing it.
        for (std::size_t i = 0; i < 2; ++i) {
            if (!raised[i])
                continue;
            // Every raised capcode is checked before writing, so a pager is never written with a
            // capcode that could not then be raised.
            const CapcodeIncrease plan =
                plan_capcode_increase(window.image(), static_cast<int>(i), box_texts[i]);
            if (!plan.raised) {
                session.messages().show(plan.warning, MessageIcon::Warning);
                log_row(kResultRefused, plan.warning);
                io.out << "Pager " << pager << ": not written, capcode " << i + 1
                       << " cannot be raised any further.\n";
                return kExitFailed;
            }
        }

        // The console count before the run lets only the messages this write showed be collected
        // for the log.
        const std::size_t mark = session.console().count();
        const HeadlessOutcome outcome = session.programmer().run(PagerCommand::Write, 1);
        const std::string shown = joined(session.console().texts_since(mark));
        if (!outcome.success) {
            session.explain_transfer_problem();
            // When the run showed nothing, a fixed message fills the log's message column.
            log_row(kResultFailed, shown.empty() ? "the programming run failed" : shown);
            io.out << "Pager " << pager << ": write failed; " << in.string()
                   << " still holds capcode 1 " << c1 << ", capcode 2 " << c2 << ".\n";
            return kExitFailed;
        }
        // The pager holds these capcodes now: IN gets the raised ones at once.
        if (!session.window().save()) {
            // The append result is ignored here because the run fails either way.
            log_row(kResultNotSaved, shown);
            session.error("the pager was written with capcode 1 " + c1 + ", capcode 2 " + c2 +
                          ", but " + in.string() +
                          " could not be updated; it still holds them: raise them by hand "
                          "before the next run");
            return kExitFailed;
        }
        // The pager counts as written only after the save; a failing log append still ends the run
        // with a failure after that.
        ++written;
        if (!log_row(kResultOk, shown))
            return kExitFailed;
        io.out << "Pager " << pager << ": capcode 1 " << c1 << ", capcode 2 " << c2
               << " written and verified.\n";
        io.out.flush();
    }
    // Reached only when the count was met, because every other exit returns from inside the loop.
    io.out << written << " pager(s) written.\n";
    return kExitOk;
}

}  // namespace pagerprog::cli
