#pragma once
// The full-screen curtain over a level exchange: the level transition (shrink, load the next
// level, back to play) and the home transition (back to the menu). Every transition starts
// with the curtain as opaque as its template made it, and ends by fading it out.
#include "engine/routine/StagedRoutine.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/Image.h"

class UITransition : public engine::Component {
 public:
  SJ_COMPONENT(UITransition);

  engine::Ref<engine::Image> background;

  void StartTransition(float delay);
  void StartTransition();
  engine::StagedRoutine _StartTransition(float delay);
  engine::StagedRoutine _StartTransition();

 protected:
  void Awake() override;

 private:
  // Stops a fade still under way and makes the curtain opaque again.
  void Cover();
  // Fades the curtain out on unscaled time, then hides the transition object.
  void ClearCurtain();
  float opaqueAlpha_ = 1;
};
