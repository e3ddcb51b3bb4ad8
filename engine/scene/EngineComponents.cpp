#include "engine/scene/FieldRegistry.h"

namespace engine {

void RegisterEngineComponents() {
  // Known so that {"component": "Transform"} resolves; the reader refuses it in "components"
  // and copies never make one, because every object has its Transform from the start.
  FieldRegistry::Instance().Register<Transform>("Transform");
}

}  // namespace engine
