#pragma once
// A socket of the board: the colour of plug it wants and whether it is free.
#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldRegistry.h"
#include "game/core/Enums.h"

class Holder : public engine::Component {
 public:
  SJ_COMPONENT(Holder);

  engine::Ref<engine::MeshRenderer> socket;
  COLOR needColor = COLOR::NONE;
  bool isAvailable = true;

  // Gives the socket its material: socketMaterial[needColor]; a NONE socket takes secondGrey
  // while the creative socket mode is on, socketMaterial[0] otherwise.
  void SetColor();

 protected:
  // A socket that is enabled becomes free and applies its colour.
  void OnEnable() override;
};
