/*
 * Calls RegisterType on one board component class after another. The list is written out by hand
 * and nothing here discovers types, so a new board component needs both its header among the
 * includes and its own call in the function.
 */
#include "game/board/BoardComponents.h"

#include "game/board/CheckAvailable.h"
#include "game/board/Controller.h"
#include "game/board/Holder.h"
#include "game/board/InstrumentPad.h"
#include "game/board/InstrumentParent.h"
#include "game/board/LevelController.h"
#include "game/board/LightBulb.h"
#include "game/board/Pad.h"
#include "game/board/Plug.h"
#include "game/board/ResourceManager.h"
#include "game/board/Rope.h"
#include "game/board/SetPlug.h"
#include "game/board/SetupPad.h"

void RegisterBoardComponents() {
  ResourceManager::RegisterType();
  Holder::RegisterType();
  CheckAvailable::RegisterType();
  Rope::RegisterType();
  Plug::RegisterType();
  Controller::RegisterType();
  LightBulb::RegisterType();
  SetPlug::RegisterType();
  Pad::RegisterType();
  InstrumentPad::RegisterType();
  InstrumentParent::RegisterType();
  SetupPad::RegisterType();
  LevelController::RegisterType();
}
