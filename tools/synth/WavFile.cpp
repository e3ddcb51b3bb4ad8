/*
 * Turns float samples into 16-bit PCM, wraps them in a WAV byte image in memory, and puts such
 * bytes on disk. ToPcm feeds EncodeWav, whose result suits WriteFileReplacing, though that
 * function accepts arbitrary bytes. The Put helpers append to the end of the buffer, so the order
 * of calls in EncodeWav is the file layout.
 */
#include "tools/synth/WavFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>
#include <system_error>

namespace synth {
namespace {

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low byte first, as RIFF requires on every host: 48000 (0xBB80) becomes 80 BB 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
  for (char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

}  // namespace

Pcm ToPcm(const std::vector<float>& samples) {
  Pcm pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // NaN and infinities become silence, since clamp would let NaN through to lround.
    const float x = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
    // The symmetric scale maps -1 to -32767, so -32768 never occurs; 0.5 gives 16383.5, which
    // rounds to 16384.
    pcm[i] = static_cast<std::int16_t>(std::lround(x * 32767.0f));
  }
  return pcm;
}

std::vector<std::uint8_t> EncodeWav(const Pcm& pcm, int sampleRate) {
  const auto rate = static_cast<std::uint32_t>(sampleRate);
  const auto dataSize = static_cast<std::uint32_t>(pcm.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataSize);
  PutTag(out, "RIFF");
  // Counts everything after this field: 36 remaining header bytes plus the samples, so 100 samples
  // give 236.
  PutU32(out, 36 + dataSize);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, rate);
  PutU32(out, rate * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataSize);
  for (std::int16_t sample : pcm) PutU16(out, static_cast<std::uint16_t>(sample));
  return out;
}

bool WriteFileReplacing(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error = "cannot create folder " + file.parent_path().string() + ": " + ec.message();
    return false;
  }
  std::filesystem::path temporary = file;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so a late write failure shows in the check below, before the
    // rename.
    if (out) out.close();
    if (!out) {
      error = "cannot write " + temporary.string();
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    error = "cannot move " + temporary.string() + " to " + file.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace synth
