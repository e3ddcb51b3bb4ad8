/*
 * Swaps the visible base by hiding all pads before showing one.
 */
#include "game/board/Pad.h"

#include <string>

#include "game/util/MDL.h"

SJ_REGISTER_COMPONENT(Pad, "Pad") {
  fields.Add("pads", &Pad::pads);
  fields.Operation("ChangeSkin", &Pad::ChangeSkin);
}

void Pad::ChangeSkin(int value) {
  for (const engine::Ref<engine::GameObject>& each : pads) {
    if (each) each->SetActive(false);
  }
  // The range tests come first, so pads[value] is read only for a valid index; an empty slot
  // counts as missing.
  if (value < 0 || value >= static_cast<int>(pads.size()) || !pads[value]) {
    MDL::LogWarning(gameObject().path() + ": no pad for board skin " + std::to_string(value) + " (" +
                    std::to_string(pads.size()) + " pads)");
    return;
  }
  pads[value]->SetActive(true);
}
