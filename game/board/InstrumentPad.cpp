/*
 * Registers the instrument pad component and exposes its renderer as a field.
 */
#include "game/board/InstrumentPad.h"

SJ_REGISTER_COMPONENT(InstrumentPad, "InstrumentPad") {
  fields.Add("instrumentPadMeshRenderer", &InstrumentPad::instrumentPadMeshRenderer);
}
