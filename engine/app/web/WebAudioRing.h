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
//
// How deep the ring must be depends on how late this thread may wake, which only the device
// shows: it starts shallow and, each time the worklet counts an underrun (`underrun`, the
// frames of silence it played), keeps what was missing more, up to MaxQueueFrames. It never shrinks
// again: a device that was late once is likely to be late again, and each probe would glitch.
// One ring plays at a time (the page has one sound card).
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
  // 32 ms: with a phone's base and output latency of about 10 ms the sum stays within 50 ms.
  static constexpr std::uint32_t MaxQueueFrames = 1536;

  // Layout the worklet reads: four 32-bit counters, then interleaved stereo floats.
  struct Shared {
    std::atomic<std::uint32_t> written{0};      // this thread
    std::atomic<std::uint32_t> read{0};         // the worklet
    std::atomic<std::uint32_t> underrun{0};     // the worklet: frames of silence it played
    std::atomic<std::uint32_t> queueFrames{0};  // this thread: what it keeps queued now
    alignas(16) float samples[CapacityFrames * 2] = {};
  };

  // `queueFrames`, the depth to start at, is rounded up to whole chunks and kept within
  // MaxQueueFrames.
  WebAudioRing(AudioMixer& mixer, std::uint32_t queueFrames);
  ~WebAudioRing();
  WebAudioRing(const WebAudioRing&) = delete;
  WebAudioRing& operator=(const WebAudioRing&) = delete;

  // False (with the reason logged) when no thread starts.
  bool Start();
  void Stop();

  const Shared& shared() const { return shared_; }
  std::uint32_t queueFrames() const { return shared_.queueFrames.load(std::memory_order_relaxed); }

 private:
  void Feed();

  AudioMixer& mixer_;
  Shared& shared_;  // the page's one block (WebAudioRing.cpp says why it is never freed)
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace engine
