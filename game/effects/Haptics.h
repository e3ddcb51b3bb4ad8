#pragma once
// The game's vibration calls, all through the device's HapticsService. Each is silent while
// haptics are disabled (the player's vibration setting) and when no application runs.
//
//   Haptics::Vibrate(Haptics::TAP_MS);   // a button press, a plug in or out, a coin
//   Haptics::Pulse(HAPTICS::LIGHT);      // one connected plug set after a drop
#include <cstdint>

#include "game/core/Enums.h"

class Haptics {
 public:
  Haptics() = delete;

  static constexpr int TAP_MS = 25;        // taps, plugs pressed out or seated, coins
  static constexpr int SKIN_WON_MS = 100;  // a skin awarded at the end of a purchase

  // A pulse of `ms` milliseconds; lengths past the 32-bit range are held at its ends.
  static void Vibrate(std::int64_t ms);
  // LIGHT 50 ms, MEDIUM 100 ms, HEAVY 250 ms; the other kinds have no pulse and log a warning.
  static void Pulse(HAPTICS kind);

  // Haptics are on at start; the settings screen's vibration toggle switches them.
  static void SetEnabled(bool enabled);
  static bool Enabled();
};
