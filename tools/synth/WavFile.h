#pragma once
// The output format: RIFF/WAVE, 16-bit PCM, mono, 48 kHz, with the plain 44-byte header.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace synth {

using Pcm = std::vector<std::int16_t>;

// Rounds to 16 bits, clamping to full scale.
Pcm ToPcm(const std::vector<float>& samples);
// How the game reads a sample back.
inline double PcmValue(std::int16_t sample) { return sample / 32768.0; }

std::vector<std::uint8_t> EncodeWav(const Pcm& pcm, int sampleRate);
// Writes through a temporary file renamed into place, so a failed run never leaves a cut-off
// file where a good one was. On failure `error` names the file and the reason.
bool WriteFileReplacing(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace synth
