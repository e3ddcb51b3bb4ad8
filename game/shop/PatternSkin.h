#pragma once
// The shop panel of the pattern skins.
#include "engine/scene/FieldRegistry.h"
#include "game/shop/SkinPanel.h"

class PatternSkin : public SkinPanel {
 public:
  SJ_COMPONENT(PatternSkin);

  const Kind& kind() const override;
  void ApplyToBoard(int value) const override;
};
