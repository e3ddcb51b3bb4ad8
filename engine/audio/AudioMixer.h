#pragma once
// Mixes playing voices into interleaved float stereo at 48 kHz. Two threads use it:
//
//   main thread   StartVoice, StopVoice, SetVoiceGain/Mute, CollectEnded and every query.
//                 Changes travel to the audio side through a wait-free queue; when it is full
//                 they wait on the main thread and go out with the next call, in order.
//   audio thread  Mix, pulled by the device (SDL's callback thread, or the main thread itself
//                 for the null and recording devices). Mix never blocks, locks or allocates.
//
// A clip stays alive on the main side for as long as a voice plays it: the audio side only
// reads its samples, and the main side lets go of the clip after the audio side reported the
// voice ended (CollectEnded), so a clip is never freed on the audio thread nor while read.
//
// Clips keep their samples as they were loaded (16-bit or float, AudioClip.h); the mix is in
// float either way. Clips of other rates are resampled linearly; position is kept as an exact fraction of the
// clip's rate over 48000, so a loop does not drift however long it plays. Mono clips go to
// both channels.
//
// Loop grid: looping voices with the same non-zero loop group share a time origin, the mixer's
// sample clock when the first of them started. A later one starts at (now - origin) modulo its
// own length, so the stems of one board stay sample-locked in whatever frame each began. The
// group is forgotten once its last voice ends; the next one to start sets a new origin.
//
// Meters: voices started for one emitter (one AudioSource) are summed apart before they reach
// the master, and the peak and RMS of that sum over the last Mix call are published per
// emitter. The master counts samples beyond +-1 before its final clamp.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SpscQueue.h"

namespace engine {

// One playing voice, as the main side names it; empty (false) when nothing was started.
struct VoiceId {
  std::uint16_t slot = 0;
  std::uint32_t generation = 0;  // 0 = none; a reused slot gets a new one
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const VoiceId&, const VoiceId&) = default;
};

struct AudioLevel {
  float peak = 0;  // largest |sample| over both channels
  float rms = 0;   // over both channels
};

struct VoiceStart {
  std::shared_ptr<const AudioClip> clip;
  int emitter = -1;  // from OpenEmitter, or -1 for a voice nobody meters
  float gain = 1;    // 0..1 (clamped)
  bool mute = false;
  bool loop = false;
  int loopGroup = 0;  // 0 = none; only looping voices join a group
};

class AudioMixer {
 public:
  static constexpr int SampleRate = 48000;
  static constexpr int Channels = 2;
  static constexpr int MaxVoices = 128;
  static constexpr int MaxEmitters = 256;
  static constexpr int MaxLoopGroups = 32;  // beyond this many at once a loop starts at 0
  static constexpr std::size_t ChunkFrames = 256;

  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // ---- main thread ----
  // Empty (with a warning) for a clip without samples or when every voice is busy.
  VoiceId StartVoice(const VoiceStart& start);
  void StopVoice(VoiceId voice);
  void SetVoiceGain(VoiceId voice, float gain);
  void SetVoiceMute(VoiceId voice, bool mute);
  // Started and neither stopped nor reported ended.
  bool IsVoicePlaying(VoiceId voice) const;
  // Seconds into the clip as of the last Mix (0 before the audio side picked it up, and once
  // it is not playing).
  double VoiceTime(VoiceId voice) const;
  // Takes in voices the audio side finished and lets go of their clips; sends commands that
  // waited for room. The application calls it every frame after the device advanced.
  void CollectEnded();
  int playingVoiceCount() const { return busyVoices_; }

  // An emitter sums its voices for the meters. Closing stops nothing by itself (stop the
  // voices first); the number is reused only after its last voice ended.
  int OpenEmitter();
  void CloseEmitter(int emitter);
  AudioLevel Level(int emitter) const;

  std::uint64_t framesMixed() const { return framesMixed_.load(std::memory_order_acquire); }
  std::uint64_t clippedSamples() const { return clipped_.load(std::memory_order_relaxed); }

  // ---- audio thread ----
  // Fills `out` with `frames` interleaved stereo frames.
  void Mix(float* out, std::size_t frames);
  // Runs `frames` frames of time without making a sample, for a device nobody hears: voices
  // advance, wrap on their loops, end and are reported ended, and loop groups keep their
  // origins, exactly as a Mix of the same frames would leave them; the meters read silence.
  void Skip(std::size_t frames);

 private:
  enum class Op : std::uint8_t { Start, Stop, Gain, Mute };
  struct Command {
    Op op = Op::Stop;
    std::uint16_t slot = 0;
    std::uint32_t generation = 0;
    const void* samples = nullptr;  // std::int16_t when int16, else float
    bool int16 = false;
    std::uint32_t frames = 0;
    std::uint32_t rate = 0;
    std::uint8_t channels = 0;
    bool mute = false;
    bool loop = false;
    float gain = 0;
    int loopGroup = 0;
    int emitter = -1;
  };
  struct Ended {
    std::uint16_t slot = 0;
    std::uint32_t generation = 0;
  };
  // Audio side of a voice.
  struct Voice {
    const void* samples = nullptr;  // std::int16_t when int16, else float
    bool int16 = false;
    std::uint32_t frames = 0;
    std::uint32_t stepWhole = 0;  // source frames per output frame: stepWhole + stepPart/48000
    std::uint32_t stepPart = 0;
    std::uint64_t index = 0;      // position: index + part/48000 source frames
    std::uint32_t part = 0;
    std::uint32_t generation = 0;
    std::uint8_t channels = 0;
    bool active = false;
    bool mute = false;
    bool loop = false;
    float gain = 0;
    int group = -1;  // index into groups_, -1 for none
    int emitter = -1;
  };
  // Main side of a voice.
  struct Slot {
    std::shared_ptr<const AudioClip> clip;
    std::uint32_t generation = 0;
    bool busy = false;      // the audio side may be using it
    bool stopping = false;  // stopped from here, the audio side has not confirmed yet
    int emitter = -1;
  };
  struct Emitter {
    bool open = false;
    int voices = 0;
  };
  struct LoopGroup {
    int group = 0;  // 0 = free entry
    std::uint64_t origin = 0;
    int voices = 0;
  };

  void Send(const Command& command);
  // A command addressed to one voice, the rest of it left at its defaults.
  static Command VoiceCommand(Op op, VoiceId voice);
  void SendWaiting();
  bool Current(VoiceId voice) const;
  void ReleaseSlot(Slot& slot);

  void ApplyCommands();
  void Begin(const Command& command);
  void Finish(std::uint16_t slot);
  // Adds the voice's next `frames` frames into `out`; false once a non-looping voice ended.
  bool Render(Voice& voice, float* out, std::size_t frames);
  // Moves the voice on by `frames` frames without reading a sample; false as Render.
  bool KeepTime(Voice& voice, std::size_t frames);
  // Reports the voices that ended in the chunk just mixed or skipped, in play order.
  void RetireEnded();
  // After a Mix or Skip: positions, samples clipped, the frame count.
  void PublishTime(std::uint64_t clipped);
  void PublishPosition(std::uint16_t slot);

  // main side
  std::array<Slot, MaxVoices> slots_{};
  std::array<Emitter, MaxEmitters> emitters_{};
  std::vector<int> freeEmitters_;
  std::deque<Command> waiting_;
  std::uint16_t nextSlot_ = 0;
  std::uint32_t nextGeneration_ = 1;
  int busyVoices_ = 0;

  // shared
  SpscQueue<Command, 1024> commands_;
  SpscQueue<Ended, 2 * MaxVoices> ended_;
  std::array<std::atomic<std::uint64_t>, MaxVoices> positions_{};  // index * 48000 + part
  std::array<std::atomic<float>, MaxEmitters> peaks_{};
  std::array<std::atomic<float>, MaxEmitters> rms_{};
  std::atomic<std::uint64_t> framesMixed_{0};
  std::atomic<std::uint64_t> clipped_{0};

  // audio side
  std::array<Voice, MaxVoices> voices_{};
  std::array<std::uint16_t, MaxVoices> order_{};  // playing slots, sorted by emitter
  int playing_ = 0;
  std::array<LoopGroup, MaxLoopGroups> groups_{};
  std::array<float, MaxEmitters> peakSum_{};
  std::array<double, MaxEmitters> squareSum_{};
  bool metersSilent_ = true;  // the meters last published all read silence
  std::array<float, ChunkFrames * Channels> scratch_{};
  std::uint64_t clock_ = 0;
};

}  // namespace engine
