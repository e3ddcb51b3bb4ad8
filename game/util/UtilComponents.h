#pragma once
// Registers the runtime utilities' component types (Chronos, ScreenOptimizer) with the field
// registry. Part of RegisterGameComponents().
void RegisterUtilComponents();
