#include "game/ui/PopIn.h"

#include "game/effects/AnimationObjectManager.h"

SJ_REGISTER_COMPONENT(PopIn, "PopIn") {
  fields.Add("duration", &PopIn::duration).Add("targetSize", &PopIn::targetSize);
}

void PopIn::OnEnable() {
  // A screen shown again while a pop still runs starts it over: the growth stops the old one.
  Anim::AnimationObjectManager::Growth(transform(), targetSize, duration, false);
}
