/*
 * Exposes Vib to the field registry as a named operation and forwards its milliseconds to
 * Haptics::Vibrate.
 */
#include "game/effects/VibrateController.h"

#include "game/effects/Haptics.h"

SJ_REGISTER_COMPONENT(VibrateController, "VibrateController") {
  fields.Operation("Vib", &VibrateController::Vib);
}

void VibrateController::Vib(int ms) { DoVibrate(ms); }

void VibrateController::DoVibrate(std::int64_t ms) { Haptics::Vibrate(ms); }
