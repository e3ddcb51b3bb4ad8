/*
 * Registers the marker's two numbers as fields under their own names.
 */
#include "game/level/Floor.h"

SJ_REGISTER_COMPONENT(Floor, "Floor") {
  fields.Add("x", &Floor::x);
  fields.Add("y", &Floor::y);
}
