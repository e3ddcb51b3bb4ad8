#pragma once
// Small null-safe steps the menu, panels, overlays and the UI manager share: the tap feedback
// (a sound effect and a 25 ms vibration), analytics through the ads gateway, showing and
// hiding screens that may not have loaded, and whole-number arithmetic that rounds toward
// minus infinity.
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Enums.h"

class ScreenKit {
 public:
  ScreenKit() = delete;

  static void PlaySFX(SFX sfx);
  // A 25 ms vibration; silent while the player has vibration switched off.
  static void Vibrate();
  // ACCEPT, then the vibration.
  static void Tap();

  static void SendAnalytics(std::string_view name);
  static void SendAnalytics(std::string_view name, std::string_view id, std::string_view content);

  // Shows or hides `object`; nothing when it is missing.
  static void SetActive(engine::GameObject* object, bool active);
  static void SetText(engine::Text* label, std::string text);

  // The quotient rounded down and the remainder that goes with it (never negative for b > 0).
  static int FloorDiv(int a, int b);
  static int FloorMod(int a, int b);
};
