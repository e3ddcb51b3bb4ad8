#pragma once
// Marks a template's spawn points: before its first frame it appends to `points` every active
// transform of its own hierarchy (itself and all descendants, depth-first) whose object's name
// differs from its own object's name. Nothing else reads it.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/Transform.h"

class E_SpawnPoints : public engine::Component {
 public:
  SJ_COMPONENT(E_SpawnPoints);

  std::vector<engine::Ref<engine::Transform>> points;

 protected:
  void Start() override;
};
