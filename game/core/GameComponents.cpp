#include "game/core/GameComponents.h"

void RegisterGameComponents() {}
