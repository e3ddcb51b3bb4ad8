/*
 * Hands each finished message text to the engine log at its matching level.
 */
#include "game/util/MDL.h"

#include "engine/base/Log.h"

void MDL::WriteInfo(std::string_view text) { engine::Log::Info(text); }
void MDL::WriteWarning(std::string_view text) { engine::Log::Warning(text); }
void MDL::WriteError(std::string_view text) { engine::Log::Error(text); }
