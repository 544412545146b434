// Runs the pagerctl program as a child process, as a script or a technician does:
// arguments, standard input and extra environment variables in; exit status, standard
// output and standard error out. The child runs in a given folder.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace pagerprog::test {

struct PagerctlRun {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

struct PagerctlCall {
    std::vector<std::string> args;
    std::string input;                       // standard input (then end of input)
    std::map<std::string, std::string> env;  // set on top of the test's environment
    std::filesystem::path folder;            // working folder; empty: the test's own
};

PagerctlRun run_pagerctl(const PagerctlCall& call);

}  // namespace pagerprog::test
