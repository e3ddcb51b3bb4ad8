#pragma once
// Registers the board's component types with the field registry.
void RegisterBoardComponents();
