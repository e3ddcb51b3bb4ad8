#include "game/board/Rope.h"

#include "engine/scene/GameObject.h"

SJ_REGISTER_COMPONENT(Rope, "Rope") { fields.Add("rope", &Rope::rope); }

void Rope::ChangeMaterial(engine::MaterialRef mat) {
  // A rope coloured before its first frame has not taken its own renderer yet.
  if (!rope) rope = gameObject().GetComponent<engine::MeshRenderer>();
  if (rope) rope->SetMaterial(0, std::move(mat));
}

void Rope::Start() {
  // An object without a renderer of its own keeps whatever body the template pointed at.
  if (auto* own = gameObject().GetComponent<engine::MeshRenderer>()) rope = own;
}
