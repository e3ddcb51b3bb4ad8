#include "tools/assetcheck/SkinCounts.h"

#include "game/shop/BoardSkin.h"
#include "game/shop/PatternSkin.h"
#include "game/shop/WireSkin.h"

SkinCounts SkinCounts::FromShop() {
  // The panels' kinds are fixed values; a panel made here only to read them joins no scene.
  const PatternSkin pattern;
  const WireSkin wire;
  const BoardSkin board;
  return {pattern.kind().skinTotal + 1, wire.kind().skinTotal + 1, board.kind().skinTotal + 1};
}
