#include "game/ui/FadesWith.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

SJ_REGISTER_COMPONENT(FadesWith, "FadesWith") { fields.Add("source", &FadesWith::source); }

void FadesWith::Awake() {
  if (const engine::Graphic* own = gameObject().GetComponent<engine::Graphic>()) ownAlpha_ = own->color.a;
  if (const engine::Image* from = source.get()) sourceAlpha_ = from->color.a;
}

void FadesWith::LateUpdate() { Follow(); }

void FadesWith::Follow() {
  engine::Graphic* own = gameObject().GetComponent<engine::Graphic>();
  const engine::Image* from = source.get();
  if (!own || !from) return;
  // A source authored clear has no share to follow: the caption keeps its own alpha.
  const float share = sourceAlpha_ > 0 ? std::clamp(from->color.a / sourceAlpha_, 0.0f, 1.0f) : 1.0f;
  own->color.a = ownAlpha_ * share;
}
