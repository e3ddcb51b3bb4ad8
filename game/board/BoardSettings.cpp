#include "game/board/BoardSettings.h"

#include "game/core/GameManager.h"

const GameManager& BoardSettings::Game() {
  if (const GameManager* live = GameManager::Instance()) return *live;
  // Never freed: it holds only defaults and must outlive every board that may still ask.
  static const GameManager* const defaults = new GameManager();
  return *defaults;
}

GameManager* BoardSettings::Live() { return GameManager::Instance(); }
