#include "game/board/SetupPad.h"

#include "engine/scene/GameObject.h"
#include "game/board/Holder.h"

SJ_REGISTER_COMPONENT(SetupPad, "SetupPad") {
  fields.Add("color", &SetupPad::color);
  fields.Add("update", &SetupPad::update);
}

void SetupPad::Update() {
  if (!update) return;
  holder.clear();
  for (Holder* each : gameObject().GetComponentsInChildren<Holder>()) holder.emplace_back(each);
  // One neutral colour per socket: the author fills in the wanted colours from here.
  color.assign(holder.size(), COLOR::NONE);
  update = false;
}
