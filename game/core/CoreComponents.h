#pragma once
// Registers the game core's component types (GameManager, RotatorCamera).
void RegisterCoreComponents();
