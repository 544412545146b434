// pagerctl read OUT, write IN, verify IN: one programming run each.
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/link_options.h"
#include "cli/production_line.h"
#include "cli/programming_session.h"

namespace pagerprog::cli {
namespace fs = std::filesystem;

namespace {

// The link options and the one file of a programming command.
struct ProgramArgs {
    bool ok = false;
    setup::LinkOptions link;
    bool verbose = false;
    fs::path file;
};

ProgramArgs program_args(const Arguments& args, std::string_view command,
                         std::string_view file_role, CliIo& io) {
    ProgramArgs p;
    if (args.positional.size() != 1) {
        io.err << "pagerctl " << command << ": give exactly one " << file_role << " (pagerctl help "
               << command << ")\n";
        return p;
    }
    const LinkOptionsResult link =
        link_options(args, io.env(setup::kFakeClockVariable), io.env(setup::kSimFaultsVariable));
    if (!link.ok) {
        io.err << "pagerctl " << command << ": " << link.error << '\n';
        return p;
    }
    p.link = link.options;
    p.verbose = args.has("--verbose");
    p.file = args.positional.front();
    p.ok = true;
    return p;
}

// True when both names lead to one file (or, for files not there yet, one path).
bool same_file(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec))
        return fs::equivalent(a, b, ec);
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// The run's outcome as an exit status; a failure the link left unexplained is named.
int run_status(const HeadlessOutcome& outcome, ProgrammingSession& session) {
    if (outcome.success)
        return kExitOk;
    session.explain_transfer_problem();
    if (outcome.messages.empty())
        session.error("the programming run failed");
    return kExitFailed;
}

}  // namespace

int read_command(const Arguments& args, CliIo& io) {
    const ProgramArgs p = program_args(args, "read", "output file", io);
    if (!p.ok)
        return kExitUsage;
    ProgrammingSession session(io, "read");
    std::error_code ec;
    if (fs::is_directory(p.file, ec)) {
        session.error(p.file.string() + ": it is a folder, not a table file");
        return kExitUsage;
    }
    // A device or a pipe is never replaced by a table file.
    if (fs::exists(p.file, ec) && !fs::is_regular_file(p.file, ec)) {
        session.error(p.file.string() + ": not a regular file");
        return kExitUsage;
    }
    const fs::path folder = fs::absolute(p.file, ec).parent_path();
    if (ec || !fs::is_directory(folder, ec)) {
        session.error(p.file.string() + ": its folder does not exist");
        return kExitUsage;
    }
    if (!session.start(p.link, p.verbose))
        return session.finish(kExitUsage);
    if (!session.detect())
        return session.finish(kExitFailed);
    const HeadlessOutcome outcome = session.programmer().read();
    const int status = run_status(outcome, session);
    if (status != kExitOk)
        return session.finish(status);
    // A good read only: the window's image, with the range detect_range found.
    MainWindow& w = session.window().window();
    w.state().TableFileName = fs::absolute(p.file, ec);
    if (!session.window().save()) {
        session.error(p.file.string() + " was not written");
        return session.finish(kExitFailed);
    }
    return session.finish(kExitOk);
}

int verify_command(const Arguments& args, CliIo& io) {
    const ProgramArgs p = program_args(args, "verify", "table file", io);
    if (!p.ok)
        return kExitUsage;
    ProgrammingSession session(io, "verify");
    if (!session.start(p.link, p.verbose) || !session.open_input(p.file))
        return session.finish(kExitUsage);
    if (!session.detect())
        return session.finish(kExitFailed);
    return session.finish(run_status(session.programmer().verify(), session));
}

int write_command(const Arguments& args, CliIo& io) {
    const ProgramArgs p = program_args(args, "write", "table file", io);
    if (!p.ok)
        return kExitUsage;
    const ProductionOptionsResult production = production_options(args);
    if (!production.ok) {
        io.err << "pagerctl write: " << production.error << '\n';
        return kExitUsage;
    }

    if (production.options && p.link.pager_file && same_file(*p.link.pager_file, p.file)) {
        // The virtual pager is written back at the end and would undo the raised capcodes.
        io.err << "pagerctl write: the production line cannot keep its virtual pager in "
               << p.file.string() << " itself\n";
        return kExitUsage;
    }
    ProgrammingSession session(io, "write");
    if (!session.start(p.link, p.verbose) || !session.open_input(p.file))
        return session.finish(kExitUsage);
    if (production.options)
        return session.finish(run_production_line(session, p.file, *production.options, io));
    if (!session.detect())
        return session.finish(kExitFailed);
    session.choose_write_mode();
    return session.finish(run_status(session.programmer().write(), session));
}

}  // namespace pagerprog::cli
