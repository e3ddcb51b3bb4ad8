/*
 * Reads the level and the coin amounts from the GameManager instance afresh on each call, with
 * nothing cached here, and formats an amount as a label.
 */
#include "game/ui/ResultScreenValues.h"

#include "game/core/GameManager.h"

namespace result_screen {

int CurrentLevel() {
  GameManager* game = GameManager::Instance();
  return game ? game->Level() : 0;
}

int CurrentMoney() {
  GameManager* game = GameManager::Instance();
  return game ? game->Money() : 0;
}

int CurrentTempMoney() {
  GameManager* game = GameManager::Instance();
  return game ? game->TempMoney() : 0;
}

std::string RewardLabel(int coins) { return "<sprite=28> " + std::to_string(coins); }

}  // namespace result_screen
