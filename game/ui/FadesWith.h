#pragma once
// A picture or caption drawn on another picture that fades when that picture fades: its alpha
// stays its own authored alpha times the share of its `source`'s authored alpha the source
// shows now. The transition curtain fades only its backdrop; the logo and title on it go with it.
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/Image.h"

class FadesWith : public engine::Component {
 public:
  SJ_COMPONENT(FadesWith);

  engine::Ref<engine::Image> source;  // the picture this one sits on

  // Sets the alpha for the source's alpha now. Runs every frame before drawing.
  void Follow();

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  float ownAlpha_ = 1;
  float sourceAlpha_ = 1;
};
