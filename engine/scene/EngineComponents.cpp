#include "engine/audio/AudioComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Animator.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void RegisterEngineComponents() {
  // Known so that {"component": "Transform"} resolves; the reader refuses it in "components"
  // and copies never make one, because every object has its Transform from the start.
  FieldRegistry::Instance().Register<Transform>("Transform");
  Animator::RegisterType();
  RegisterAudioComponents();
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterUiComponents();
}

}  // namespace engine
