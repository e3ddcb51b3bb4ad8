/*
 * Registers the tile, panel and screen components of the shop, each through its own RegisterType.
 */
#include "game/shop/ShopComponents.h"

#include "game/shop/BoardSkin.h"
#include "game/shop/PatternSkin.h"
#include "game/shop/SkinButton.h"
#include "game/shop/UIShop.h"
#include "game/shop/WireSkin.h"

void RegisterShopComponents() {
  SkinButton::RegisterType();
  PatternSkin::RegisterType();
  WireSkin::RegisterType();
  BoardSkin::RegisterType();
  UIShop::RegisterType();
}
