/*
 * Supplies the board panel's constants to the shared SkinPanel logic and sends a chosen skin to
 * the current level through ChangePad.
 */
#include "game/shop/BoardSkin.h"

#include "game/board/LevelController.h"
#include "game/core/GameManager.h"
#include "game/shop/SkinPanelFields.h"

SJ_REGISTER_COMPONENT(BoardSkin, "BoardSkin") { DescribeCommonFields(fields); }

const SkinPanel::Kind& BoardSkin::kind() const {
  // Wins 1, 5, 2, 4, 3 in turn from a fresh start.
  static const Kind board{2, 5, 1000, 4000, "buy_skin_board", {0, 3, 0, 1, 0}, true};
  return board;
}

void BoardSkin::ApplyToBoard(int value) const {
  const GameManager* game = GameManager::Instance();
  // Without a game manager or a level controller there is no board to change, and the call does
  // nothing.
  if (LevelController* board = game ? game->GetLevelController() : nullptr) board->ChangePad(value);
}
