// The baseband forms of a POCSAG transmission: NRZ audio for a transmitter's data input or a
// sound card, and complex 8-bit FM baseband for an SDR transmitter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pagerprog::pocsag {

inline constexpr int kAudioSampleRate = 22050;
inline constexpr double kDeviationHz = 4500.0;

// NRZ samples at `sample_rate`, `baud` bits a second: a 1 bit is the negative level, a 0 bit
// the positive one (a 1 is the lower frequency on the air).
std::vector<std::int16_t> nrz_samples(const std::vector<bool>& bits, int baud, int sample_rate);

// A mono 16-bit PCM WAV file's bytes.
std::vector<std::uint8_t> wav_bytes(const std::vector<std::int16_t>& samples, int sample_rate);

// Interleaved I/Q int8 samples of the bits FM-modulated at ±kDeviationHz.
std::vector<std::int8_t> fm_iq_cs8(const std::vector<bool>& bits, int baud, int sample_rate);

// Writes bytes to a file; false when it cannot.
bool write_file(const std::string& path, const void* data, std::size_t size);

}  // namespace pagerprog::pocsag
