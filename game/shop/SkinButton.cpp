/*
 * Describes a tile's fields to the registry and marks its skin as owned, saving straight after the
 * change.
 */
#include "game/shop/SkinButton.h"

#include <string>

#include "game/core/GameManager.h"
#include "game/core/SkinArrays.h"
#include "game/util/MDL.h"

SJ_REGISTER_COMPONENT(SkinButton, "SkinButton") {
  fields.Add("skinID", &SkinButton::skinID)
      .Add("selectedSkinToggle", &SkinButton::selectedSkinToggle)
      .Add("particle", &SkinButton::particle)
      .Add("locked", &SkinButton::locked);
}

void SkinButton::UnlockSkin(int type) {
  // Both numbers index skinBought directly. SkinPanel::Init sets skinID to the tile's position in
  // its list, which nothing there limits to SKINS.
  if (type < 0 || type >= SkinArrays::CATEGORIES || skinID < 0 || skinID >= SkinArrays::SKINS) {
    MDL::LogWarning(gameObject().name() + ": no skin " + std::to_string(type) + "/" + std::to_string(skinID) +
                    " to unlock");
    return;
  }
  GameManager* game = GameManager::Instance();
  if (!game) return;
  // Sets only the ownership flag; the totalSkin count that SkinPanel prices by is not raised here.
  game->skinBought[type][skinID] = true;
  game->SaveSkinBought();
}
