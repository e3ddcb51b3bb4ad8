/*
 * Supplies the pattern panel's constants to the shared SkinPanel logic and sends a chosen skin to
 * the current level through ChangeSkinPlug.
 */
#include "game/shop/PatternSkin.h"

#include "game/board/LevelController.h"
#include "game/core/GameManager.h"
#include "game/shop/SkinPanelFields.h"

SJ_REGISTER_COMPONENT(PatternSkin, "PatternSkin") { DescribeCommonFields(fields); }

const SkinPanel::Kind& PatternSkin::kind() const {
  // Wins 1, 3, 2, 4, 5 in turn from a fresh start.
  static const Kind pattern{0, 5, 800, 3000, "buy_skin_wire", {0, 1, 0, 0, 0}, false};
  return pattern;
}

void PatternSkin::ApplyToBoard(int value) const {
  const GameManager* game = GameManager::Instance();
  // With no game manager or level controller, the choice is not applied to any board.
  if (LevelController* board = game ? game->GetLevelController() : nullptr) board->ChangeSkinPlug(value);
}
