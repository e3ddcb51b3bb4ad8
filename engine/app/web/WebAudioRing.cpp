#include "engine/app/web/WebAudioRing.h"

#include <emscripten/threading.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

std::uint32_t WholeChunks(std::uint32_t frames) {
  const std::uint32_t chunks = (frames + WebAudioRing::ChunkFrames - 1) / WebAudioRing::ChunkFrames;
  return std::clamp<std::uint32_t>(chunks, 1, WebAudioRing::MaxQueueFrames / WebAudioRing::ChunkFrames) *
         WebAudioRing::ChunkFrames;
}

// How long the thread sleeps at most between looks at the ring when nobody wakes it (a
// suspended context reads nothing); it wakes at once when the worklet has read.
constexpr double IdleWaitMs = 50;

// The block the worklet reads outlives every ring: a worklet whose context is closing may still
// run a render call or two and write `read`, which must land in memory nothing else uses.
WebAudioRing::Shared& PageBlock() {
  static WebAudioRing::Shared* const block = new WebAudioRing::Shared();
  return *block;
}

}  // namespace

WebAudioRing::WebAudioRing(AudioMixer& mixer, std::uint32_t queueFrames) : mixer_(mixer), shared_(PageBlock()) {
  shared_.written.store(0, std::memory_order_relaxed);
  shared_.read.store(0, std::memory_order_relaxed);
  shared_.underrun.store(0, std::memory_order_relaxed);
  shared_.queueFrames.store(WholeChunks(queueFrames), std::memory_order_relaxed);
}

WebAudioRing::~WebAudioRing() { Stop(); }

bool WebAudioRing::Start() {
  if (thread_.joinable()) return true;
  stop_.store(false, std::memory_order_release);
  try {
    thread_ = std::thread([this] { Feed(); });
  } catch (const std::system_error& error) {
    Log::Warning(std::string("audio: no mixer thread starts (") + error.what() + ")");
    return false;
  }
  return true;
}

void WebAudioRing::Stop() {
  if (!thread_.joinable()) return;
  stop_.store(true, std::memory_order_release);
  emscripten_futex_wake(&shared_.read, 1);
  thread_.join();
}

void WebAudioRing::Feed() {
  static_assert(CapacityFrames % ChunkFrames == 0 && MaxQueueFrames < CapacityFrames);
  std::uint32_t written = shared_.written.load(std::memory_order_relaxed);
  std::uint32_t queueFrames = shared_.queueFrames.load(std::memory_order_relaxed);
  std::uint32_t underrunSeen = 0;
  while (!stop_.load(std::memory_order_acquire)) {
    const std::uint32_t read = shared_.read.load(std::memory_order_acquire);
    const std::uint32_t underrun = shared_.underrun.load(std::memory_order_relaxed);
    if (underrun != underrunSeen) {
      // What was missing, rounded up to whole chunks, is kept more from now on.
      const std::uint32_t missing = (underrun - underrunSeen + ChunkFrames - 1) / ChunkFrames * ChunkFrames;
      underrunSeen = underrun;
      queueFrames = std::min(queueFrames + missing, MaxQueueFrames);
      shared_.queueFrames.store(queueFrames, std::memory_order_relaxed);
    }
    if (written - read + ChunkFrames <= queueFrames) {
      mixer_.Mix(&shared_.samples[(written % CapacityFrames) * 2], ChunkFrames);
      written += ChunkFrames;
      shared_.written.store(written, std::memory_order_release);
      continue;
    }
    // Sleeps until the worklet moves `read` on (or the idle wait ends); returns at once if
    // it moved since it was loaded.
    emscripten_futex_wait(&shared_.read, read, IdleWaitMs);
  }
}

}  // namespace engine
