/*
 * Registers both utility component types through their own RegisterType calls.
 */
#include "game/util/UtilComponents.h"

#include "game/util/Chronos.h"
#include "game/util/ScreenOptimizer.h"

void RegisterUtilComponents() {
  Chronos::RegisterType();
  ScreenOptimizer::RegisterType();
}
