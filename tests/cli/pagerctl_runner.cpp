/*
 * Runs pagerctl in a forked child whose standard input, output and error are files in a fresh
 * temporary folder, and reads the output files back once the child has been waited for. The input
 * file and the argv array are prepared before the fork, so the child only opens, redirects,
 * changes folder, sets variables and execs. Any setup failure in the child ends it with exit
 * status 127, which the caller sees as an ordinary status.
 */
#include "pagerctl_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "cli/temp_dir.h"

namespace pagerprog::test {
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

PagerctlRun run_pagerctl(const PagerctlCall& call) {
    PagerctlRun run;
    cli::TempDir io_dir;
    // On failure status stays at -1 and err carries the folder's error text.
    if (!io_dir.ok()) {
        run.err = io_dir.error();
        return run;
    }
    const fs::path in_file = io_dir.path() / "stdin";
    const fs::path out_file = io_dir.path() / "stdout";
    const fs::path err_file = io_dir.path() / "stderr";
    {
        // The block closes the stream, so the input is flushed before the child opens the file.
        std::ofstream in(in_file, std::ios::binary);
        in << call.input;
    }

    std::vector<std::string> argv_text{PAGERCTL_PATH};
    argv_text.insert(argv_text.end(), call.args.begin(), call.args.end());
    // Each pointer points into a string of argv_text, so argv_text must not change after this
    // loop; execv needs the terminating null pointer.
    std::vector<char*> argv;
    for (std::string& a : argv_text)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) {
        run.err = "fork failed";
        return run;
    }
    if (pid == 0) {
        // The child: its streams on the files, its folder, its variables, then pagerctl.
        const int in = ::open(in_file.c_str(), O_RDONLY);
        // O_TRUNC and mode 0600 give a new, empty capture file for each run.
        const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0)
            ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (!call.folder.empty() && ::chdir(call.folder.c_str()) != 0)
            ::_exit(127);
        for (const auto& [name, value] : call.env)
            ::setenv(name.c_str(), value.c_str(), 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int wstatus = 0;
    // A wait interrupted by a signal is retried; any other failure returns with status -1 and no
    // captured output.
    while (::waitpid(pid, &wstatus, 0) < 0) {
        if (errno != EINTR)
            return run;
    }
    // A child ended by a signal also reports -1.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.out = slurp(out_file);
    run.err = slurp(err_file);
    return run;
}

}  // namespace pagerprog::test
