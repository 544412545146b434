/*
 * Turns a bit stream into baseband forms at a given sample rate: two-level NRZ samples, a 16-bit
 * mono PCM WAV image of such samples, and FM IQ pairs as signed bytes. Both sample producers find
 * each sample's bit with integer arithmetic, so timing error does not build up over a long
 * transmission.
 */
#include "pocsag/wav.h"

#include <cmath>
#include <fstream>
#include <numbers>

namespace pagerprog::pocsag {

namespace {

constexpr std::int16_t kLevel = 16000;

// The bit that sample `n` falls in.
std::size_t bit_at(std::size_t n, int baud, int sample_rate) {
    // This is the floor of n*baud/sample_rate in 64 bits. At 1200 baud and 48000 Hz, samples 0 to
    // 39 fall in bit 0 and sample 40 starts bit 1.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(n) * baud) /
                                    static_cast<std::uint64_t>(sample_rate));
}

std::size_t sample_count(std::size_t bits, int baud, int sample_rate) {
    // Rounds up so the last bit keeps its share: 3 bits at 1200 baud and 44100 Hz make 110.25
    // samples, rounded up to 111.
    return static_cast<std::size_t>(
        (static_cast<std::uint64_t>(bits) * sample_rate + static_cast<std::uint64_t>(baud) - 1) /
        static_cast<std::uint64_t>(baud));
}

void put_le(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::int16_t> nrz_samples(const std::vector<bool>& bits, int baud, int sample_rate) {
    std::vector<std::int16_t> out;
    if (baud <= 0 || sample_rate <= 0)
        return out;
    const std::size_t count = sample_count(bits.size(), baud, sample_rate);
    out.reserve(count);
    for (std::size_t n = 0; n < count; ++n)
        out.push_back(bits[bit_at(n, baud, sample_rate)] ? -kLevel : kLevel);
    return out;
}

std::vector<std::uint8_t> wav_bytes(const std::vector<std::int16_t>& samples, int sample_rate) {
    std::vector<std::uint8_t> out;
    const auto data_size = static_cast<std::uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after this field: 36 header bytes (WAVE, the fmt chunk and
    // the data header) plus the samples.
    put_le(out, 36 + data_size, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put_le(out, 16, 4);
    put_le(out, 1, 2);  // PCM
    put_le(out, 1, 2);  // mono
    put_le(out, static_cast<std::uint32_t>(sample_rate), 4);
    put_le(out, static_cast<std::uint32_t>(sample_rate) * 2, 4);
    put_le(out, 2, 2);   // block align
    put_le(out, 16, 2);  // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put_le(out, data_size, 4);
    for (std::int16_t s : samples)
        put_le(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

std::vector<std::int8_t> fm_iq_cs8(const std::vector<bool>& bits, int baud, int sample_rate) {
    std::vector<std::int8_t> out;
    if (baud <= 0 || sample_rate <= 0)
        return out;
    const std::size_t count = sample_count(bits.size(), baud, sample_rate);
    out.reserve(2 * count);
    // Each sample moves the phase by the deviation's share of a turn; 1 bits turn it backwards,
    // below the carrier, and 0 bits above it.
    const double step = 2.0 * std::numbers::pi * kDeviationHz / sample_rate;
    double phase = 0.0;
    for (std::size_t n = 0; n < count; ++n) {
        out.push_back(static_cast<std::int8_t>(std::lround(127.0 * std::cos(phase))));
        out.push_back(static_cast<std::int8_t>(std::lround(127.0 * std::sin(phase))));
        phase += bits[bit_at(n, baud, sample_rate)] ? -step : step;
        // Wrapping the phase into -pi..pi keeps its precision from wearing away over long
        // transmissions.
        phase = std::remainder(phase, 2.0 * std::numbers::pi);
    }
    return out;
}

bool write_file(const std::string& path, const void* data, std::size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The stream state after flushing is returned, so a failed write or flush gives false.
    return static_cast<bool>(file.flush());
}

}  // namespace pagerprog::pocsag
