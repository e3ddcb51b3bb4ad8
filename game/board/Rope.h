#pragma once
// The visible body of a set's rope. Its physics is the RopeSimulation on the same object.
#include "engine/render/MaterialRef.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldRegistry.h"

class Rope : public engine::Component {
 public:
  SJ_COMPONENT(Rope);
  engine::Ref<engine::MeshRenderer> rope;

  void ChangeMaterial(engine::MaterialRef mat);

 protected:
  // Takes the mesh renderer on its own object before the first frame.
  void Start() override;
};
