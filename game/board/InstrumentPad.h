#pragma once
// The pad under the instruments; the level controller shows, hides and skins it.
#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldRegistry.h"

class InstrumentPad : public engine::Component {
 public:
  SJ_COMPONENT(InstrumentPad);
  engine::Ref<engine::MeshRenderer> instrumentPadMeshRenderer;
};
