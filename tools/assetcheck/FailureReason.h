#pragma once
// The asset store's reason for a failed load, split into the file it blames and the rest:
//   "Prefabs/UI/Shop.prefab.json: object 'Shop/Tabs', component 'Button', field ...: ..."
//   "cannot load Sprites/Coin.png: not a PNG"
// Reasons that name no file are blamed on `fallbackFile`.
#include <string>

struct FailureReason {
  std::string file;
  std::string what;

  static FailureReason Split(const std::string& reason, const std::string& fallbackFile);
};
