#pragma once
// The null device that also keeps what it mixed: every block is appended to a stereo 48 kHz
// WAV file, 16-bit PCM or 32-bit float. The sizes in the header are written when recording
// stops (Stop, or destruction), so a file cut short by a crash reads as empty rather than
// as garbage. Behind the `--record-audio FILE.wav` flag, and in tests that listen.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "engine/audio/NullAudioDevice.h"

namespace engine {

enum class WavSampleFormat { Pcm16, Float32 };

class WavRecorderDevice final : public NullAudioDevice {
 public:
  explicit WavRecorderDevice(std::filesystem::path file, WavSampleFormat format = WavSampleFormat::Pcm16);
  ~WavRecorderDevice() override;

  // Creates the file (and its folder); on failure logs an error and mixes without recording.
  void Start(AudioMixer& mixer) override;
  void Stop() override;

  bool recording() const { return out_.is_open(); }
  std::uint64_t framesWritten() const { return framesWritten_; }

 protected:
  void Consume(std::span<const float> block) override;

 private:
  void WriteHeader();

  std::filesystem::path file_;
  WavSampleFormat format_;
  std::ofstream out_;
  std::vector<char> bytes_;
  std::uint64_t framesWritten_ = 0;
  bool full_ = false;
};

}  // namespace engine
