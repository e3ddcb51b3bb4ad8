/*
 * Mixes playing clips into interleaved stereo, split between a main and an audio thread. The main
 * side picks a slot, keeps the clip alive there and queues commands; the audio side applies them
 * at the start of Mix or Skip, advances its own voices and reports ended ones through a second
 * queue. CollectEnded must run regularly on the main thread, since only there does a slot with its
 * clip become free again. A generation number tells late commands and reports from those for the
 * slot's present voice.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr std::uint32_t Rate = AudioMixer::SampleRate;

// NaN is caught first because std::clamp would let it through, and it would then spread to each
// sample it is mixed into.
float ClampGain(float gain) {
  return std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
}

// A sample as the mix adds it: 16-bit ones scaled exactly to [-1, 1).
inline float ToFloat(float sample) { return sample; }
inline float ToFloat(std::int16_t sample) { return sample * AudioClip::Int16Scale; }

// The inner loop, stamped out per sample type, per channel count and for clips already at
// 48 kHz, which need no interpolation. Adds gain * clip into interleaved stereo `out`; advances
// the position and returns false when a non-looping clip ran out.
template <class Sample, int ClipChannels, bool Resample>
bool RenderFrames(const Sample* samples, std::uint64_t count, bool loop, std::uint32_t stepWhole,
                  std::uint32_t stepPart, float gain, std::uint64_t& index, std::uint32_t& part,
                  float* out, std::size_t frames) {
  // The position is index whole frames plus part / 48000 of a frame, in integers so that it does
  // not drift. A 44100 Hz clip steps by 0 whole and 44100 parts: one output frame leads to 0 +
  // 44100, the next to 88200 parts, carried over as 1 + 40200. On entry index must be below count.
  constexpr float PartScale = 1.0f / static_cast<float>(Rate);
  for (std::size_t f = 0; f < frames; ++f) {
    float left = 0;
    float right = 0;
    const Sample* a = samples + index * ClipChannels;
    if constexpr (Resample) {
      // The frame after the last is the first again in a loop, silence otherwise, so a loop
      // joins without a click and a one-shot fades out over its final frame.
      const std::uint64_t next = index + 1;
      const Sample* b = next < count ? a + ClipChannels : (loop ? samples : nullptr);
      const float t = static_cast<float>(part) * PartScale;
      const float a0 = ToFloat(a[0]);
      left = a0 + ((b ? ToFloat(b[0]) : 0.0f) - a0) * t;
      if constexpr (ClipChannels == 2) {
        const float a1 = ToFloat(a[1]);
        right = a1 + ((b ? ToFloat(b[1]) : 0.0f) - a1) * t;
      }
    } else {
      left = ToFloat(a[0]);
      if constexpr (ClipChannels == 2) right = ToFloat(a[1]);
    }
    if constexpr (ClipChannels == 1) right = left;
    out[2 * f] += gain * left;
    out[2 * f + 1] += gain * right;

    if constexpr (Resample) {
      part += stepPart;
      index += stepWhole;
      if (part >= Rate) {
        part -= Rate;
        ++index;
      }
    } else {
      ++index;
    }
    if (index >= count) {
      if (!loop) return false;
      // A step can be longer than a tiny clip: with 3 frames and a step of 4, index 2 goes to 6
      // and wraps to 0.
      index %= count;
    }
  }
  return true;
}

}  // namespace

AudioMixer::AudioMixer() {
  freeEmitters_.reserve(MaxEmitters);
  // Handed out from the back, so the first emitter is 0.
  for (int e = MaxEmitters - 1; e >= 0; --e) freeEmitters_.push_back(e);
}

AudioMixer::~AudioMixer() = default;

// ---- main thread ----

VoiceId AudioMixer::StartVoice(const VoiceStart& start) {
  const AudioClip* clip = start.clip.get();
  if (!clip || clip->frames() == 0 || clip->sampleRate() <= 0 ||
      (clip->channels() != 1 && clip->channels() != 2)) {
    Log::Warning("audio: cannot play clip '" + (clip ? clip->name() : std::string("(none)")) +
                 "': it holds no playable samples");
    return {};
  }
  // The command carries the frame count in 32 bits; the cast below would cut a larger one.
  if (clip->frames() > std::numeric_limits<std::uint32_t>::max()) {
    Log::Warning("audio: clip '" + clip->name() + "' is too long to play");
    return {};
  }
  int found = -1;
  for (int i = 0; i < MaxVoices; ++i) {
    const int candidate = (nextSlot_ + i) % MaxVoices;
    if (!slots_[candidate].busy) {
      found = candidate;
      break;
    }
  }
  if (found < 0) {
    Log::Warning("audio: all " + std::to_string(MaxVoices) + " voices are playing; '" +
                 clip->name() + "' is dropped");
    return {};
  }
  nextSlot_ = static_cast<std::uint16_t>((found + 1) % MaxVoices);

  int emitter = start.emitter;
  // A closed or out-of-range emitter becomes -1 and the voice plays unmetered. The count keeps an
  // emitter from being handed out again while this voice still feeds it.
  if (emitter >= MaxEmitters || (emitter >= 0 && !emitters_[emitter].open)) emitter = -1;
  if (emitter >= 0) ++emitters_[emitter].voices;

  Slot& slot = slots_[found];
  // The audio side gets only a raw pointer to the samples, so this reference must last until the
  // voice's end is reported back.
  slot.clip = start.clip;
  slot.generation = nextGeneration_++;
  if (nextGeneration_ == 0) nextGeneration_ = 1;
  slot.busy = true;
  slot.stopping = false;
  slot.emitter = emitter;
  ++busyVoices_;

  Command command;
  command.op = Op::Start;
  command.slot = static_cast<std::uint16_t>(found);
  command.generation = slot.generation;
  command.int16 = clip->format() == AudioClip::Format::Int16;
  command.samples = command.int16 ? static_cast<const void*>(clip->int16Samples().data())
                                  : static_cast<const void*>(clip->floatSamples().data());
  command.frames = static_cast<std::uint32_t>(clip->frames());
  command.rate = static_cast<std::uint32_t>(clip->sampleRate());
  command.channels = static_cast<std::uint8_t>(clip->channels());
  command.gain = ClampGain(start.gain);
  command.mute = start.mute;
  command.loop = start.loop;
  command.loopGroup = start.loop ? start.loopGroup : 0;
  command.emitter = emitter;
  Send(command);
  return {command.slot, command.generation};
}

AudioMixer::Command AudioMixer::VoiceCommand(Op op, VoiceId voice) {
  Command command;
  command.op = op;
  command.slot = voice.slot;
  command.generation = voice.generation;
  return command;
}

// The slot stays busy, as the audio thread may read the samples until it takes the command. To
// callers the voice has stopped at once, so a second stop sends nothing.
void AudioMixer::StopVoice(VoiceId voice) {
  if (!IsVoicePlaying(voice)) return;
  slots_[voice.slot].stopping = true;
  Send(VoiceCommand(Op::Stop, voice));
}

void AudioMixer::SetVoiceGain(VoiceId voice, float gain) {
  if (!IsVoicePlaying(voice)) return;
  Command command = VoiceCommand(Op::Gain, voice);
  command.gain = ClampGain(gain);
  Send(command);
}

void AudioMixer::SetVoiceMute(VoiceId voice, bool mute) {
  if (!IsVoicePlaying(voice)) return;
  Command command = VoiceCommand(Op::Mute, voice);
  command.mute = mute;
  Send(command);
}

bool AudioMixer::Current(VoiceId voice) const {
  if (!voice || voice.slot >= MaxVoices) return false;
  const Slot& slot = slots_[voice.slot];
  return slot.busy && slot.generation == voice.generation;
}

bool AudioMixer::IsVoicePlaying(VoiceId voice) const {
  return Current(voice) && !slots_[voice.slot].stopping;
}

double AudioMixer::VoiceTime(VoiceId voice) const {
  if (!IsVoicePlaying(voice)) return 0;
  // Positions count 1/48000 source frames. Frame 22050 of a 44100 Hz clip is 22050 * 48000,
  // divided by 48000 * 44100: 0.5 seconds. In a loop this starts over at each wrap.
  const double position = static_cast<double>(positions_[voice.slot].load(std::memory_order_relaxed));
  return position / (static_cast<double>(Rate) * slots_[voice.slot].clip->sampleRate());
}

void AudioMixer::CollectEnded() {
  Ended ended;
  while (ended_.TryPop(ended)) {
    Slot& slot = slots_[ended.slot];
    if (slot.busy && slot.generation == ended.generation) ReleaseSlot(slot);
  }
  // Commands held back by a full queue go out here even when no new one follows.
  SendWaiting();
}

void AudioMixer::ReleaseSlot(Slot& slot) {
  slot.clip.reset();
  slot.busy = false;
  slot.stopping = false;
  --busyVoices_;
  if (slot.emitter >= 0) {
    Emitter& emitter = emitters_[slot.emitter];
    --emitter.voices;
    // An emitter closed while in use returns to the free list with its last voice; CloseEmitter
    // returns an idle one itself. Doing both would hand out one index twice.
    if (!emitter.open && emitter.voices == 0) freeEmitters_.push_back(slot.emitter);
  }
  slot.emitter = -1;
}

int AudioMixer::OpenEmitter() {
  if (freeEmitters_.empty()) {
    Log::Warning("audio: all " + std::to_string(MaxEmitters) + " meters are taken; a source plays unmetered");
    return -1;
  }
  const int emitter = freeEmitters_.back();
  freeEmitters_.pop_back();
  emitters_[emitter].open = true;
  return emitter;
}

void AudioMixer::CloseEmitter(int emitter) {
  if (emitter < 0 || emitter >= MaxEmitters || !emitters_[emitter].open) return;
  emitters_[emitter].open = false;
  if (emitters_[emitter].voices == 0) freeEmitters_.push_back(emitter);
}

AudioLevel AudioMixer::Level(int emitter) const {
  if (emitter < 0 || emitter >= MaxEmitters) return {};
  return {peaks_[emitter].load(std::memory_order_relaxed), rms_[emitter].load(std::memory_order_relaxed)};
}

// While older commands wait, a new one goes behind them even if the queue has room again;
// otherwise a Stop could overtake its own Start and be ignored.
void AudioMixer::Send(const Command& command) {
  SendWaiting();
  if (waiting_.empty() && commands_.TryPush(command)) return;
  waiting_.push_back(command);
}

void AudioMixer::SendWaiting() {
  while (!waiting_.empty() && commands_.TryPush(waiting_.front())) waiting_.pop_front();
}

// ---- audio thread ----

void AudioMixer::ApplyCommands() {
  Command command;
  while (commands_.TryPop(command)) {
    // Start skips the generation test, since the slot's voice still carries the generation of its
    // previous use.
    if (command.op == Op::Start) {
      Begin(command);
      continue;
    }
    Voice& voice = voices_[command.slot];
    if (!voice.active || voice.generation != command.generation) continue;  // it ended already
    switch (command.op) {
      case Op::Stop: {
        voice.active = false;
        Finish(command.slot);
        // std::remove keeps the others in order, so order_ stays sorted by emitter.
        const auto kept = std::remove(order_.begin(), order_.begin() + playing_, command.slot);
        playing_ = static_cast<int>(kept - order_.begin());
        break;
      }
      case Op::Gain: voice.gain = command.gain; break;
      case Op::Mute: voice.mute = command.mute; break;
      case Op::Start: break;
    }
  }
}

void AudioMixer::Begin(const Command& command) {
  Voice& voice = voices_[command.slot];
  if (voice.active) return;  // the main side reuses a slot only after it ended; never here
  voice = Voice{};
  voice.samples = command.samples;
  voice.int16 = command.int16;
  voice.frames = command.frames;
  voice.channels = command.channels;
  // Source frames per output frame, as whole and remainder: 44100 Hz gives 0 and 44100, 96000 Hz
  // gives 2 and 0. Render takes 1 and 0 as needing no interpolation.
  voice.stepWhole = command.rate / Rate;
  voice.stepPart = command.rate % Rate;
  voice.generation = command.generation;
  voice.gain = command.gain;
  voice.mute = command.mute;
  voice.loop = command.loop;
  voice.emitter = command.emitter;
  voice.active = true;

  // Loops of one group share an origin, the clock when its first voice began, and a later one
  // starts where it would be had it begun then. With the table full, the voice starts as an
  // ungrouped one.
  if (command.loop && command.loopGroup != 0) {
    int entry = -1;
    for (int g = 0; g < MaxLoopGroups; ++g) {
      if (groups_[g].group == command.loopGroup) {
        entry = g;
        break;
      }
    }
    if (entry < 0) {
      for (int g = 0; g < MaxLoopGroups; ++g) {
        if (groups_[g].group == 0) {
          groups_[g] = {command.loopGroup, clock_, 0};
          entry = g;
          break;
        }
      }
    }
    if (entry >= 0) {
      ++groups_[entry].voices;
      voice.group = entry;
      // Positions in units of 1/48000 source frame: exact, whatever the clip's rate.
      const std::uint64_t elapsed = clock_ - groups_[entry].origin;
      // For 66150 frames at 44100 Hz (1.5 seconds) joining 96000 output frames (2 seconds) after
      // the origin, this leaves 22050 * 48000, so index is 22050: half a second in.
      const std::uint64_t position =
          (elapsed * command.rate) % (static_cast<std::uint64_t>(command.frames) * Rate);
      voice.index = position / Rate;
      voice.part = static_cast<std::uint32_t>(position % Rate);
    }
  }

  // Sorted by emitter, so the voices of one source sit side by side for the meters.
  auto at = order_.begin() + playing_;
  // With emitters -1, 0 and 2 playing, a new voice on 0 moves the 2 up and goes in behind the
  // other 0.
  while (at != order_.begin() && voices_[*(at - 1)].emitter > voice.emitter) {
    *at = *(at - 1);
    --at;
  }
  *at = command.slot;
  ++playing_;
}

// Reports an ended voice and gives up its group. Clearing active and taking the slot out of order_
// is left to the caller.
void AudioMixer::Finish(std::uint16_t slot) {
  Voice& voice = voices_[slot];
  if (voice.group >= 0) {
    LoopGroup& group = groups_[voice.group];
    // The last voice to leave clears the entry, so the group gets a new origin when it next
    // starts.
    if (--group.voices == 0) group = LoopGroup{};
    voice.group = -1;
  }
  // Reset before the report, because the slot may be given to a new voice once that is seen.
  positions_[slot].store(0, std::memory_order_relaxed);
  // Cannot fail: a slot has at most one report outstanding and the queue holds two per slot.
  ended_.TryPush({slot, voice.generation});
}

bool AudioMixer::Render(Voice& voice, float* out, std::size_t frames) {
  if (voice.mute) return KeepTime(voice, frames);
  const bool resample = voice.stepWhole != 1 || voice.stepPart != 0;
  // Picks the RenderFrames variant once per call, so the frame loop need not test the clip's form.
  // The outer lambda fixes the sample type, the inner one holds the arguments the variants share.
  // Channel counts other than 1 count as 2; StartVoice admits no others.
  const auto withSamples = [&](const auto* samples) {
    using Sample = std::remove_cv_t<std::remove_pointer_t<decltype(samples)>>;
    const auto args = [&](auto render) {
      return render(samples, voice.frames, voice.loop, voice.stepWhole, voice.stepPart, voice.gain, voice.index,
                    voice.part, out, frames);
    };
    if (voice.channels == 1) {
      return resample ? args(RenderFrames<Sample, 1, true>) : args(RenderFrames<Sample, 1, false>);
    }
    return resample ? args(RenderFrames<Sample, 2, true>) : args(RenderFrames<Sample, 2, false>);
  };
  if (voice.int16) return withSamples(static_cast<const std::int16_t*>(voice.samples));
  return withSamples(static_cast<const float*>(voice.samples));
}

bool AudioMixer::KeepTime(Voice& voice, std::size_t frames) {
  // A muted voice keeps time without touching its samples.
  const std::uint64_t part = voice.part + static_cast<std::uint64_t>(voice.stepPart) * frames;
  // The steps of RenderFrames in one go: 480 frames of a 44100 Hz clip from its start make
  // 21168000 parts, which is index 441 and part 0.
  voice.index += static_cast<std::uint64_t>(voice.stepWhole) * frames + part / Rate;
  voice.part = static_cast<std::uint32_t>(part % Rate);
  if (voice.index < voice.frames) return true;
  if (!voice.loop) return false;
  voice.index %= voice.frames;
  return true;
}

void AudioMixer::PublishPosition(std::uint16_t slot) {
  const Voice& voice = voices_[slot];
  positions_[slot].store(voice.index * Rate + voice.part, std::memory_order_relaxed);
}

// Commands are applied once up front, even for 0 frames, so they take effect at the start of a
// buffer. Meters gather over all chunks and are published at the end.
void AudioMixer::Mix(float* out, std::size_t frames) {
  ApplyCommands();
  if (frames == 0) return;
  peakSum_.fill(0);
  squareSum_.fill(0);
  std::uint64_t clipped = 0;

  for (std::size_t done = 0; done < frames;) {
    const std::size_t n = std::min(ChunkFrames, frames - done);
    float* master = out + done * Channels;
    std::fill(master, master + n * Channels, 0.0f);

    // Each pass takes one run of voices with the same emitter. If order_ were unsorted, a source
    // split over two runs would get the peak of each part instead of that of their sum.
    for (int i = 0; i < playing_;) {
      const int emitter = voices_[order_[i]].emitter;
      int end = i;
      while (end < playing_ && voices_[order_[end]].emitter == emitter) ++end;
      if (emitter < 0) {
        for (int k = i; k < end; ++k) {
          Voice& voice = voices_[order_[k]];
          voice.active = Render(voice, master, n);
        }
      } else {
        // A metered source is summed on its own first, so its meter sees all its voices and
        // nothing else. The master is clamped later, so a peak can be above 1.
        std::fill(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(n * Channels), 0.0f);
        for (int k = i; k < end; ++k) {
          Voice& voice = voices_[order_[k]];
          voice.active = Render(voice, scratch_.data(), n);
        }
        float peak = peakSum_[emitter];
        double squares = 0;
        for (std::size_t s = 0; s < n * Channels; ++s) {
          const float x = scratch_[s];
          peak = std::max(peak, std::fabs(x));
          squares += static_cast<double>(x) * x;
          master[s] += x;
        }
        peakSum_[emitter] = peak;
        squareSum_[emitter] += squares;
      }
      i = end;
    }

    // Ended voices leave order_ only now, since taking them out earlier would shift slots the loop
    // above has yet to visit.
    RetireEnded();

    for (std::size_t s = 0; s < n * Channels; ++s) {
      const float x = master[s];
      if (std::fabs(x) > 1.0f) {
        ++clipped;
        master[s] = x > 0 ? 1.0f : -1.0f;
      }
    }
    clock_ += n;
    done += n;
  }
  // The mean covers both channels and the whole buffer. A steady 0.5 over 480 frames sums to 960 *
  // 0.25 = 240, and the root of 240 / 960 is 0.5.
  const double samples = static_cast<double>(frames * Channels);
  for (int e = 0; e < MaxEmitters; ++e) {
    peaks_[e].store(peakSum_[e], std::memory_order_relaxed);
    rms_[e].store(static_cast<float>(std::sqrt(squareSum_[e] / samples)), std::memory_order_relaxed);
  }
  metersSilent_ = false;
  PublishTime(clipped);
}

// Moves time on as Mix does but makes no sound: voices advance, wrap and end, so a later Mix
// carries on from the right place.
void AudioMixer::Skip(std::size_t frames) {
  ApplyCommands();
  if (frames == 0) return;
  // In the chunks Mix uses, so voices end, and are reported, in the order a Mix gives.
  for (std::size_t done = 0; done < frames;) {
    const std::size_t n = std::min(ChunkFrames, frames - done);
    for (int i = 0; i < playing_; ++i) {
      Voice& voice = voices_[order_[i]];
      voice.active = KeepTime(voice, n);
    }
    RetireEnded();
    clock_ += n;
    done += n;
  }
  // Silence on every meter, which is what they already read after a skip before this one.
  if (!metersSilent_) {
    for (int e = 0; e < MaxEmitters; ++e) {
      peaks_[e].store(0.0f, std::memory_order_relaxed);
      rms_[e].store(0.0f, std::memory_order_relaxed);
    }
    metersSilent_ = true;
  }
  PublishTime(0);
}

void AudioMixer::RetireEnded() {
  int kept = 0;
  for (int i = 0; i < playing_; ++i) {
    const std::uint16_t slot = order_[i];
    // Survivors move down in place and keep their order; kept never passes i, so no unread slot is
    // overwritten.
    if (voices_[slot].active) {
      order_[kept++] = slot;
    } else {
      Finish(slot);
    }
  }
  playing_ = kept;
}

void AudioMixer::PublishTime(std::uint64_t clipped) {
  for (int i = 0; i < playing_; ++i) PublishPosition(order_[i]);
  if (clipped) clipped_.fetch_add(clipped, std::memory_order_relaxed);
  // Stored last, with release order: a reader that loads this count with acquire also sees
  // positions and meters at least as new.
  framesMixed_.store(clock_, std::memory_order_release);
}

}  // namespace engine
