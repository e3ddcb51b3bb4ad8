/*
 * Registers the instrument group component with its list of lightbulbs.
 */
#include "game/board/InstrumentParent.h"

#include "game/board/LightBulb.h"

SJ_REGISTER_COMPONENT(InstrumentParent, "InstrumentParent") { fields.Add("lightbulbs", &InstrumentParent::lightbulbs); }
