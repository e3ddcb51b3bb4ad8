#pragma once
// A decoded sound: interleaved samples at one sample rate. Clips are decoded whole when loaded;
// the game's clips are short effects and loops.
//
// Samples are kept as they came: 16-bit integers for 16-bit files and compressed audio (half the
// memory of floats, and the stems of a song are most of the game's memory), 32-bit floats for
// clips made of floats (finer files, sounds made in code). Either way they read as floats in
// [-1, 1]: a 16-bit sample s is s / 32768, exactly, which is also what the mixer adds up.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/asset/Asset.h"
#include "engine/base/FilledByReader.h"

namespace engine {

class AudioClip final : public Asset {
 public:
  enum class Format { Int16, Float };
  static constexpr float Int16Scale = 1.0f / 32768.0f;

  // The samples as floats, however the clip keeps them.
  class Samples {
   public:
    class Iterator {
     public:
      using iterator_category = std::input_iterator_tag;
      using value_type = float;
      using difference_type = std::ptrdiff_t;
      using pointer = const float*;
      using reference = float;
      Iterator(const Samples* samples, std::size_t index) : samples_(samples), index_(index) {}
      float operator*() const { return (*samples_)[index_]; }
      Iterator& operator++() {
        ++index_;
        return *this;
      }
      Iterator operator++(int) {
        Iterator before = *this;
        ++index_;
        return before;
      }
      friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

     private:
      const Samples* samples_;
      std::size_t index_;
    };

    explicit Samples(const AudioClip& clip) : clip_(clip) {}
    std::size_t size() const { return clip_.sampleCount(); }
    bool empty() const { return size() == 0; }
    float operator[](std::size_t i) const {
      return clip_.format_ == Format::Int16 ? clip_.int16_[i] * Int16Scale : clip_.float_[i];
    }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

   private:
    const AudioClip& clip_;
  };

  // Storage for 16-bit samples that a reader fills itself (a stem is read again each time its
  // song comes back): see FilledByReader.
  using Int16Buffer = std::vector<std::int16_t, FilledByReader<std::int16_t>>;

  // 16-bit samples, named so that a braced list of numbers always means floats.
  struct Pcm16 {
    explicit Pcm16(const std::vector<std::int16_t>& values)
        : samples(values.begin(), values.end()), count(samples.size()) {}
    explicit Pcm16(Int16Buffer values) : samples(std::move(values)), count(samples.size()) {}
    // The `sampleCount` samples from index `from` of `buffer` on: a WAV file read into 16-bit
    // words keeps its header in front of them, which costs a few bytes and saves copying them.
    Pcm16(Int16Buffer buffer, std::size_t from, std::size_t sampleCount)
        : samples(std::move(buffer)), first(from), count(sampleCount) {}
    Int16Buffer samples;
    std::size_t first = 0;
    std::size_t count = 0;
  };

  // `samples` is interleaved by channel; a trailing partial frame is dropped.
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
  AudioClip(std::string name, int sampleRate, int channels, Pcm16 samples);
  // The 16-bit samples are a view into storage the clip owns.
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  AssetKind kind() const override { return AssetKind::AudioClip; }

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::size_t frames() const { return channels_ > 0 ? sampleCount() / channels_ : 0; }
  double lengthSeconds() const;

  Format format() const { return format_; }
  Samples samples() const { return Samples(*this); }
  // The samples as kept: the one that matches format(), the other is empty.
  std::span<const std::int16_t> int16Samples() const { return int16_; }
  std::span<const float> floatSamples() const { return float_; }
  std::size_t sampleCount() const { return format_ == Format::Int16 ? int16_.size() : float_.size(); }
  // The sample of one channel in one frame; 0 outside the clip.
  float Sample(std::size_t frame, int channel) const;

 private:
  void DropPartialFrame();

  std::string name_;
  int sampleRate_;
  int channels_;
  Format format_;
  Int16Buffer int16Store_;                // holds int16_, perhaps after a file's header
  std::span<const std::int16_t> int16_;  // the 16-bit samples
  std::vector<float> float_;
};

}  // namespace engine
