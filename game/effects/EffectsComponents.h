#pragma once
// Registers the effects' component types (ParticleManager, VibrateController) with the field
// registry. Part of RegisterGameComponents().
void RegisterEffectsComponents();
