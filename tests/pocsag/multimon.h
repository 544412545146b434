// Runs multimon-ng, a POCSAG receiver we did not write, over 22050 Hz audio samples.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pagerprog::pocsag::testing {

bool multimon_available();

struct Decoded {
    int baud = 0;
    std::uint32_t address = 0;
    int function = 0;
    std::string message;
};

// The pages multimon-ng's POCSAG512/1200/2400 receivers decode from the samples, in numeric.
std::vector<Decoded> multimon_decode(const std::vector<std::int16_t>& samples);

}  // namespace pagerprog::pocsag::testing
