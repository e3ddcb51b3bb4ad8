#pragma once
// Registers the screens' component types with the field registry.
void RegisterScreenComponents();
