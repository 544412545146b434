/*
 * Runs the external multimon-ng decoder over 16-bit audio samples and turns its text output into
 * Decoded pages. The samples go to a uniquely named temporary file. multimon-ng reads that file
 * through a shell pipe with all three POCSAG receivers enabled, and each output line matching the
 * expected form becomes one entry.
 */
#include "multimon.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace pagerprog::pocsag::testing {

bool multimon_available() {
    // command -v exits with 0 only when the shell finds the program.
    return std::system("command -v multimon-ng >/dev/null 2>&1") == 0;
}

std::vector<Decoded> multimon_decode(const std::vector<std::int16_t>& samples) {
    char path[] = "/tmp/pocsag-raw-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return {};
    // Only the unique name is needed, because the file is written again through ofstream.
    close(fd);
    {
        std::ofstream raw(path, std::ios::binary);
        // The samples are written in host byte order, with no header.
        raw.write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
    }
    const std::string command = std::string(
                                    "multimon-ng -q -c -t raw -a POCSAG512 -a POCSAG1200 "
                                    "-a POCSAG2400 -f numeric ") +
                                path + " 2>/dev/null";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        pclose(pipe);
    }
    // The file is removed whether or not the pipe opened. A failed popen leaves text empty, so no
    // pages are returned.
    std::remove(path);

    static const std::regex line(
        R"(POCSAG(\d+): Address:\s*(\d+)\s+Function:\s*(\d)(?:\s+Numeric:\s?(.*))?)");
    std::vector<Decoded> out;
    std::istringstream lines(text);
    std::string l;
    while (std::getline(lines, l)) {
        std::smatch m;
        if (std::regex_search(l, m, line)) {
            out.push_back({std::stoi(m[1]), static_cast<std::uint32_t>(std::stoul(m[2])),
                           std::stoi(m[3]), m[4].matched ? m[4].str() : std::string()});
        }
    }
    return out;
}

}  // namespace pagerprog::pocsag::testing
