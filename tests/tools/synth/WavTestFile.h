#pragma once
// Reads the generated files back field by field, independently of the tool's own encoder, so
// a header the tool gets wrong cannot be read back "right" by the same mistake.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace synth_test {

struct WavTestFile {
  std::vector<std::uint8_t> bytes;
  std::string riff, wave, fmt, data;
  std::uint32_t riffSize = 0, fmtSize = 0, sampleRate = 0, byteRate = 0, dataSize = 0;
  std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  std::vector<double> samples;  // as the game reads them: value / 32768
};

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

inline WavTestFile ReadWavTestFile(const std::filesystem::path& file) {
  WavTestFile wav;
  wav.bytes = ReadBytes(file);
  const std::vector<std::uint8_t>& b = wav.bytes;
  if (b.size() < 44) return wav;
  const auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); };
  const auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | (u16(at + 2) << 16)); };
  const auto tag = [&](std::size_t at) { return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4); };
  wav.riff = tag(0), wav.riffSize = u32(4), wav.wave = tag(8);
  wav.fmt = tag(12), wav.fmtSize = u32(16), wav.format = u16(20), wav.channels = u16(22);
  wav.sampleRate = u32(24), wav.byteRate = u32(28), wav.blockAlign = u16(32), wav.bits = u16(34);
  wav.data = tag(36), wav.dataSize = u32(40);
  for (std::size_t at = 44; at + 1 < b.size(); at += 2) wav.samples.push_back(static_cast<std::int16_t>(u16(at)) / 32768.0);
  return wav;
}

}  // namespace synth_test
