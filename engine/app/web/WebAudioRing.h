#pragma once
// The mix made ahead on a thread of its own, into a ring in the wasm memory that the page's
// audio worklet reads (web/audio-worklet.js, its ring mode). This is the browser's form of the
// desktop's audio thread: the mixer is pulled off the page's main thread, so a long frame of
// the game does not starve the sound, and the ring can stay a few render calls deep.
//
// The worklet reads `read` and the samples and advances `read`, then wakes this thread (a
// futex on `read`); this thread mixes whole chunks while fewer than `queueFrames` frames are
// queued and publishes them by advancing `written`. Counters are frames, wrapping at 2^32.
// Needs a build with threads and a page whose memory is shared (cross-origin isolated).
#include <atomic>
#include <cstdint>
#include <thread>

namespace engine {

class AudioMixer;

class WebAudioRing {
 public:
  // Frames the ring holds: far more than any queue asked for; a power of two of chunks.
  static constexpr std::uint32_t CapacityFrames = 4096;
  static constexpr std::uint32_t ChunkFrames = 128;  // one render call of Web Audio

  // Layout the worklet reads: two 32-bit counters, then interleaved stereo floats.
  struct Shared {
    std::atomic<std::uint32_t> written{0};
    std::atomic<std::uint32_t> read{0};
    alignas(16) float samples[CapacityFrames * 2] = {};
  };

  // `queueFrames` is rounded up to whole chunks and kept within the ring.
  WebAudioRing(AudioMixer& mixer, std::uint32_t queueFrames);
  ~WebAudioRing();
  WebAudioRing(const WebAudioRing&) = delete;
  WebAudioRing& operator=(const WebAudioRing&) = delete;

  // False (with the reason logged) when no thread starts.
  bool Start();
  void Stop();

  const Shared& shared() const { return shared_; }
  std::uint32_t queueFrames() const { return queueFrames_; }

 private:
  void Feed();

  AudioMixer& mixer_;
  std::uint32_t queueFrames_;
  Shared shared_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace engine
