#pragma once
// The shop panel of the board skins.
#include "engine/scene/FieldRegistry.h"
#include "game/shop/SkinPanel.h"

class BoardSkin : public SkinPanel {
 public:
  SJ_COMPONENT(BoardSkin);

  const Kind& kind() const override;
  void ApplyToBoard(int value) const override;
};
