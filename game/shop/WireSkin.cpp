/*
 * Gives the shared panel code the wire kind's values and passes the chosen wire on to the current
 * level's board.
 */
#include "game/shop/WireSkin.h"

#include "game/board/LevelController.h"
#include "game/core/GameManager.h"
#include "game/shop/SkinPanelFields.h"

SJ_REGISTER_COMPONENT(WireSkin, "WireSkin") { DescribeCommonFields(fields); }

const SkinPanel::Kind& WireSkin::kind() const {
  // No fixed final pick: the two wires are won in a random order.
  static const Kind wire{1, 2, 1200, 5000, "buy_skin_pattern", {}, true};
  return wire;
}

void WireSkin::ChangeSkin(bool act, int skinID) {
  tempID = skinID;
  SkinPanel::ChangeSkin(act, skinID);
}

// Does nothing when there is no GameManager or it has no LevelController.
void WireSkin::ApplyToBoard(int value) const {
  const GameManager* game = GameManager::Instance();
  if (LevelController* board = game ? game->GetLevelController() : nullptr) board->ChangeSkinRope(value);
}
