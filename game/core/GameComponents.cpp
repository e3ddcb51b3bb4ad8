/*
 * Gathers the type registrations of eight subsystems behind one call, so start-up code and tests
 * need to know a single function, and a new subsystem joins by adding its line here.
 */
#include "game/core/GameComponents.h"

#include "game/board/BoardComponents.h"
#include "game/core/CoreComponents.h"
#include "game/effects/EffectsComponents.h"
#include "game/level/LevelComponents.h"
#include "game/services/ServicesComponents.h"
#include "game/shop/ShopComponents.h"
#include "game/ui/ScreenComponents.h"
#include "game/util/UtilComponents.h"

void RegisterGameComponents() {
  RegisterCoreComponents();
  RegisterBoardComponents();
  RegisterScreenComponents();
  RegisterShopComponents();
  RegisterEffectsComponents();
  RegisterLevelComponents();
  RegisterServicesComponents();
  RegisterUtilComponents();
}
