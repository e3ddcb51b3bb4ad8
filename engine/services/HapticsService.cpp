/*
 * Keeps a running total of accepted pulses beside a bounded queue of the latest ones, each stamped
 * with its frame.
 */
#include "engine/services/HapticsService.h"

#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace engine {
namespace {
HapticsService* mainHaptics = nullptr;
}  // namespace

void HapticsService::Pulse(int milliseconds) {
  if (!enabled_) return;
  if (milliseconds <= 0) {
    Log::Warning("HapticsService: a pulse of " + std::to_string(milliseconds) + " ms is ignored");
    return;
  }
  ++count_;
  pulses_.push_back({milliseconds, Clock::Main().frameCount()});
  // With no clearing, the 257th pulse pushes out the first, while count_ goes on to 257.
  if (pulses_.size() > RecordLimit) pulses_.pop_front();
}

HapticsService* HapticsService::Main() { return mainHaptics; }

void HapticsService::SetMain(HapticsService* service) { mainHaptics = service; }

}  // namespace engine
