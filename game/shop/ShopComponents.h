#pragma once
// Registers the shop's component types with the field registry.
void RegisterShopComponents();
