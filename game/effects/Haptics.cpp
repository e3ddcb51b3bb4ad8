/*
 * Forwards vibration requests to the application's HapticsService, which holds the on/off state;
 * this class keeps none. Each call fetches the service anew and does nothing without one.
 */
#include "game/effects/Haptics.h"

#include <algorithm>
#include <limits>

#include "engine/services/HapticsService.h"
#include "game/util/MDL.h"

void Haptics::Vibrate(std::int64_t ms) {
  engine::HapticsService* service = engine::HapticsService::Main();
  if (!service) return;
  // A bare cast would wrap: 2^32 + 25 must not become a 25 ms tap.
  const std::int64_t held = std::clamp<std::int64_t>(ms, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max());
  // The clamp makes this cast lossless: 3,000,000,000 arrives as 2,147,483,647.
  service->Pulse(static_cast<int>(held));
}

void Haptics::Pulse(HAPTICS kind) {
  engine::HapticsService* service = engine::HapticsService::Main();
  if (!service) return;
  switch (kind) {
    case HAPTICS::LIGHT: service->Pulse(engine::HapticKind::Light); return;
    case HAPTICS::MEDIUM: service->Pulse(engine::HapticKind::Medium); return;
    case HAPTICS::HEAVY: service->Pulse(engine::HapticKind::Heavy); return;
    // Kinds without a pulse leave the switch and reach the warning, which is logged only when a
    // service exists.
    default: break;
  }
  MDL::LogWarning("No vibration for haptic kind " + std::to_string(static_cast<int>(kind)));
}

void Haptics::SetEnabled(bool enabled) {
  if (engine::HapticsService* service = engine::HapticsService::Main()) service->SetEnabled(enabled);
}

bool Haptics::Enabled() {
  const engine::HapticsService* service = engine::HapticsService::Main();
  // Without a service the answer is false, the same as when haptics are switched off.
  return service && service->enabled();
}
