/*
 * Registers CheckAvailable and exposes its isAvailable flag under that same name.
 */
#include "game/board/CheckAvailable.h"

SJ_REGISTER_COMPONENT(CheckAvailable, "CheckAvailable") { fields.Add("isAvailable", &CheckAvailable::isAvailable); }
