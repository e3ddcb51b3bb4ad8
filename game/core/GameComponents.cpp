#include "game/core/GameComponents.h"

#include "game/effects/EffectsComponents.h"
#include "game/level/LevelComponents.h"
#include "game/services/ServicesComponents.h"
#include "game/util/UtilComponents.h"

void RegisterGameComponents() {
  RegisterEffectsComponents();
  RegisterLevelComponents();
  RegisterServicesComponents();
  RegisterUtilComponents();
}
