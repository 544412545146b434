// pagerctl: the command line of the pager programmer.
#include <QCoreApplication>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/pagerctl.h"

int main(int argc, char* argv[]) {
    // The serial backend of the USB link runs on QtCore.
    QCoreApplication app(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    pagerprog::cli::CliIo io{std::cout, std::cerr, std::cin,
                             [](std::string_view name) -> std::optional<std::string> {
                                 const char* value = std::getenv(std::string(name).c_str());
                                 if (value == nullptr)
                                     return std::nullopt;
                                 return std::string(value);
                             }};
    return pagerprog::cli::run_pagerctl(args, io, PAGERPROG_VERSION);
}
