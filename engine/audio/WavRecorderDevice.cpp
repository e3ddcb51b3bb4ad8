/*
 * Records mixed audio to a WAV file as blocks arrive. Start writes a header with zero sizes,
 * Consume appends converted samples and counts frames, and Stop goes back to write the header
 * again with the final count. Header and samples are both assembled in the one scratch buffer
 * `bytes_`, which each use clears first. An open `out_` is what marks a recording in progress.
 */
#include "engine/audio/WavRecorderDevice.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

#include "engine/audio/AudioMixer.h"
#include "engine/base/BitCast.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr std::uint16_t Channels = AudioMixer::Channels;

void Put16(std::vector<char>& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}
void Put32(std::vector<char>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}
void PutChunkTag(std::vector<char>& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }

std::uint32_t BytesPerSample(WavSampleFormat format) { return format == WavSampleFormat::Pcm16 ? 2 : 4; }
// RIFF header, fmt chunk and, for float, the fact chunk that non-PCM formats carry.
std::uint32_t HeaderBytes(WavSampleFormat format) { return format == WavSampleFormat::Pcm16 ? 44 : 58; }

}  // namespace

WavRecorderDevice::WavRecorderDevice(std::filesystem::path file, WavSampleFormat format)
    : file_(std::move(file)), format_(format) {}

// Finishes the file while this class's members still exist; after an earlier Stop the stream is
// closed and the header is not touched again.
WavRecorderDevice::~WavRecorderDevice() { WavRecorderDevice::Stop(); }

void WavRecorderDevice::Start(AudioMixer& mixer) {
  NullAudioDevice::Start(mixer);
  // A second Start while recording carries on with the same file; one after Stop truncates it and
  // begins again.
  if (out_.is_open()) return;
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  out_.open(file_, std::ios::binary | std::ios::trunc);
  if (!out_) {
    Log::Error("audio: cannot create recording " + file_.string() + "; mixing without recording");
    out_.close();
    return;
  }
  framesWritten_ = 0;
  full_ = false;
  WriteHeader();
}

void WavRecorderDevice::Stop() {
  if (out_.is_open()) {
    out_.seekp(0);
    WriteHeader();
    out_.close();
    // Stream errors stick, so a write that failed earlier in Consume is reported here too.
    if (!out_) Log::Error("audio: writing recording " + file_.string() + " failed");
  }
  NullAudioDevice::Stop();
}

// Runs at the start and again over the same bytes in Stop, so its length must depend only on the
// format, never on the frame count.
void WavRecorderDevice::WriteHeader() {
  const std::uint32_t width = BytesPerSample(format_);
  // Fits in 32 bits because Consume stops adding frames before header and samples together would
  // exceed that.
  const auto data = static_cast<std::uint32_t>(framesWritten_ * Channels * width);
  const bool pcm = format_ == WavSampleFormat::Pcm16;
  bytes_.clear();
  PutChunkTag(bytes_, "RIFF");
  Put32(bytes_, HeaderBytes(format_) - 8 + data);
  PutChunkTag(bytes_, "WAVE");
  PutChunkTag(bytes_, "fmt ");
  Put32(bytes_, pcm ? 16 : 18);
  Put16(bytes_, pcm ? 1 : 3);
  Put16(bytes_, Channels);
  Put32(bytes_, AudioMixer::SampleRate);
  Put32(bytes_, AudioMixer::SampleRate * Channels * width);
  Put16(bytes_, static_cast<std::uint16_t>(Channels * width));
  Put16(bytes_, static_cast<std::uint16_t>(width * 8));
  if (!pcm) {
    Put16(bytes_, 0);  // no extension bytes
    PutChunkTag(bytes_, "fact");
    Put32(bytes_, 4);
    Put32(bytes_, static_cast<std::uint32_t>(framesWritten_));
  }
  PutChunkTag(bytes_, "data");
  Put32(bytes_, data);
  out_.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
}

void WavRecorderDevice::Consume(std::span<const float> block) {
  if (!out_.is_open() || full_ || block.empty()) return;
  const std::uint64_t width = BytesPerSample(format_);
  // Every size in a WAV header is 32 bits; past that the file would lie about itself.
  const std::uint64_t room =
      (std::numeric_limits<std::uint32_t>::max() - HeaderBytes(format_)) / (Channels * width) - framesWritten_;
  std::uint64_t frames = block.size() / Channels;
  if (frames > room) {
    frames = room;
    // Later blocks return at the top, so the error is logged once per recording; the part of this
    // block that fits is still written.
    full_ = true;
    Log::Error("audio: recording " + file_.string() + " reached the 4 GiB WAV limit; the rest is not kept");
  }
  bytes_.clear();
  for (std::size_t i = 0; i < frames * Channels; ++i) {
    const float x = std::clamp(block[i], -1.0f, 1.0f);
    if (format_ == WavSampleFormat::Pcm16) {
      Put16(bytes_, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(x * 32767.0f))));
    } else {
      Put32(bytes_, BitCast<std::uint32_t>(x));
    }
  }
  out_.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
  framesWritten_ += frames;
}

}  // namespace engine
