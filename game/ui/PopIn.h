#pragma once
// A screen's small pop: each time its object is shown (its screen opens), it grows in from
// nothing past `targetSize` and settles on it, `duration` seconds each way (the growth of
// Anim::AnimationObjectManager). Put on the stars of a won level, a new instrument or a reward
// so the eye goes there first; different durations on neighbours make them land one by one.
#include "engine/base/Math.h"
#include "engine/scene/FieldRegistry.h"

class PopIn : public engine::Component {
 public:
  SJ_COMPONENT(PopIn);

  float duration = 0.15f;
  engine::Vec3 targetSize{1, 1, 1};

 protected:
  void OnEnable() override;
};
