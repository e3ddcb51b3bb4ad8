#pragma once
// The shop panel of the wire skins.
#include "engine/scene/FieldRegistry.h"
#include "game/shop/SkinPanel.h"

class WireSkin : public SkinPanel {
 public:
  SJ_COMPONENT(WireSkin);

  const Kind& kind() const override;
  // Remembers the tile in tempID, then selects as every panel does.
  void ChangeSkin(bool act, int skinID) override;
  void ApplyToBoard(int value) const override;
};
