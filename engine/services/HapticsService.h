#pragma once
// Vibration pulses for taps, plug-ins and wins. On desktop there is no motor, so a pulse is
// only recorded (length and frame), which is what tests and the debug overlay read. While
// disabled (the player's setting) pulses are dropped and not recorded.
#include <cstddef>
#include <cstdint>
#include <deque>

namespace engine {

enum class HapticKind { Light, Medium, Heavy };

struct HapticPulse {
  int milliseconds;
  std::uint64_t frame;  // Clock::Main().frameCount() when it was asked for
};

class HapticsService {
 public:
  // The record keeps the latest pulses only: a long session must not grow it without end.
  static constexpr std::size_t RecordLimit = 256;

  static constexpr int Milliseconds(HapticKind kind) {
    switch (kind) {
      case HapticKind::Light: return 50;
      case HapticKind::Medium: return 100;
      case HapticKind::Heavy: return 250;
    }
    return 0;
  }

  // A length of 0 or less is a mistake in the caller: a warning, and nothing is recorded.
  void Pulse(int milliseconds);
  void Pulse(HapticKind kind) { Pulse(Milliseconds(kind)); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // Every pulse taken since start; the record below holds the latest RecordLimit of them.
  std::uint64_t pulseCount() const { return count_; }
  const std::deque<HapticPulse>& pulses() const { return pulses_; }
  void ClearRecord() { pulses_.clear(); }

  // The running application's service, null while none runs.
  static HapticsService* Main();
  static void SetMain(HapticsService* service);

 private:
  bool enabled_ = true;
  std::uint64_t count_ = 0;
  std::deque<HapticPulse> pulses_;
};

}  // namespace engine
