#include "engine/audio/OggReader.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

// The implementation is compiled once, in StbVorbis.cpp.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {
namespace {

std::shared_ptr<AudioClip> FailOgg(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return nullptr;
}

std::string DescribeVorbisError(int code) {
  switch (code) {
    case VORBIS_outofmem: return "out of memory";
    case VORBIS_feature_not_supported: return "uses a Vorbis feature that is not supported";
    case VORBIS_too_many_channels: return "has too many channels";
    case VORBIS_unexpected_eof: return "is cut off";
    case VORBIS_missing_capture_pattern:
    case VORBIS_invalid_first_page: return "is not an Ogg stream";
    case VORBIS_ogg_skeleton_not_supported: return "has an Ogg skeleton stream (not read)";
    default: return "is damaged (stb_vorbis error " + std::to_string(code) + ")";
  }
}

// Walks the Ogg pages. stb_vorbis decodes what it can of a cut-off file without complaint, so
// a download or copy that stopped early would otherwise play as a shorter (or clicking) clip.
// Empty when the bytes are whole pages ending with the end-of-stream page.
std::string CheckPages(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t HeaderSize = 27;
  constexpr std::uint8_t EndOfStream = 0x04;
  std::size_t pos = 0;
  std::uint8_t lastFlags = 0;
  while (pos < bytes.size()) {
    const std::size_t left = bytes.size() - pos;
    const std::uint8_t* page = bytes.data() + pos;
    if (left < 4 || std::memcmp(page, "OggS", 4) != 0) {
      return pos == 0 ? "is not an Ogg stream"
                      : "has something other than an Ogg page at byte " + std::to_string(pos);
    }
    if (left < HeaderSize || left < HeaderSize + page[26]) return "is cut off";
    std::size_t bodySize = 0;
    for (std::size_t i = 0; i < page[26]; ++i) bodySize += page[HeaderSize + i];
    const std::size_t pageSize = HeaderSize + page[26] + bodySize;
    if (pageSize > left) return "is cut off";
    lastFlags = page[5];
    pos += pageSize;
  }
  if (pos == 0) return "is empty";
  return (lastFlags & EndOfStream) ? std::string() : "is cut off (no end-of-stream page)";
}

struct VorbisCloser {
  void operator()(stb_vorbis* vorbis) const { stb_vorbis_close(vorbis); }
};

}  // namespace

std::shared_ptr<AudioClip> ReadOgg(std::span<const std::uint8_t> bytes, std::string name,
                                   std::string* error) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return FailOgg(error, "too large");
  if (std::string damage = CheckPages(bytes); !damage.empty()) {
    return FailOgg(error, "the Ogg Vorbis data " + damage);
  }
  int code = 0;
  std::unique_ptr<stb_vorbis, VorbisCloser> vorbis(
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr));
  if (!vorbis) return FailOgg(error, "the Ogg Vorbis data " + DescribeVorbisError(code));

  const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
  if (info.channels != 1 && info.channels != 2) {
    return FailOgg(error, std::to_string(info.channels) + " channels (mono and stereo are read)");
  }
  if (info.sample_rate == 0 || info.sample_rate > static_cast<unsigned>(INT_MAX)) {
    return FailOgg(error, "sample rate " + std::to_string(info.sample_rate) + " is not plausible");
  }

  // Decoding runs in blocks; the stream's own length is only a hint, a damaged file may lie.
  // Kept as 16-bit samples, as a decoder hands them to a sound card.
  constexpr int BlockFrames = 4096;
  std::vector<std::int16_t> samples;
  std::vector<std::int16_t> block(static_cast<std::size_t>(BlockFrames) * info.channels);
  for (;;) {
    const int frames = stb_vorbis_get_samples_short_interleaved(
        vorbis.get(), info.channels, block.data(), static_cast<int>(block.size()));
    if (frames <= 0) break;
    samples.insert(samples.end(), block.begin(),
                   block.begin() + static_cast<std::ptrdiff_t>(frames) * info.channels);
  }
  if (samples.empty()) return FailOgg(error, "the Ogg Vorbis stream holds no audio");
  return std::make_shared<AudioClip>(std::move(name), static_cast<int>(info.sample_rate),
                                     info.channels, AudioClip::Pcm16(std::move(samples)));
}

}  // namespace engine
