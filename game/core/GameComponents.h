#pragma once
// Registers every game component type with the engine's field registry, so that scenes and
// templates can name them. The program calls it once before loading anything; tests call it
// before reading their fixtures. Each subsystem adds its types here.
void RegisterGameComponents();
