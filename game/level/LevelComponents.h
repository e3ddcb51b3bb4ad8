#pragma once
// Registers the level components (MapController, E_SpawnPoints, Floor) with the field registry.
void RegisterLevelComponents();
