/*
 * Makes the component classes of the game's screens known by calling RegisterType on each in turn,
 * from UIManager through the screens to the small helper components.
 */
#include "game/ui/ScreenComponents.h"

#include "game/ui/CollapsingColumn.h"
#include "game/ui/FadesWith.h"
#include "game/ui/PopIn.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIGameplayMove.h"
#include "game/ui/UIGetInstrument.h"
#include "game/ui/UILeave.h"
#include "game/ui/UILoading.h"
#include "game/ui/UILose.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIResult.h"
#include "game/ui/UIResultTime.h"
#include "game/ui/UISettings.h"
#include "game/ui/UITransition.h"
#include "game/ui/UITutorial.h"

// PopIn, CollapsingColumn and FadesWith give their names, and any fields, in an
// SJ_REGISTER_COMPONENT block in their own source. A component joins this list with both its
// include and its call.
void RegisterScreenComponents() {
  UIManager::RegisterType();
  UILoading::RegisterType();
  UIMenu::RegisterType();
  UIGameplay::RegisterType();
  UIGameplayMove::RegisterType();
  UILeave::RegisterType();
  UITutorial::RegisterType();
  UISettings::RegisterType();
  UITransition::RegisterType();
  UIResult::RegisterType();
  UIResultTime::RegisterType();
  UILose::RegisterType();
  UIGetInstrument::RegisterType();
  PopIn::RegisterType();
  CollapsingColumn::RegisterType();
  FadesWith::RegisterType();
}
