/*
 * Registers Button by name and exposes interactable as its one field.
 */
#include "engine/ui/Button.h"

namespace engine {

SJ_REGISTER_COMPONENT(Button, "Button") { fields.Add("interactable", &Button::interactable); }

}  // namespace engine
