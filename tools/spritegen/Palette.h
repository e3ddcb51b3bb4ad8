#pragma once
// The game's colours as the sprites use them: one bright toy colour per plug colour (the same
// numbers as Materials/Plug), the board skins (Materials/Board "Pad0".."Pad5") and the UI's
// own few tones.
#include "tools/spritegen/Rgba.h"

namespace spritegen::palette {

// Plug colours, in COLOR order from BLUE (NONE is the grey below).
inline constexpr Rgba Blue = Rgba::Hex("#3D8BFF");
inline constexpr Rgba Orange = Rgba::Hex("#FF9A2E");
inline constexpr Rgba Green = Rgba::Hex("#39D27A");
inline constexpr Rgba Pink = Rgba::Hex("#FF6FB5");
inline constexpr Rgba Purple = Rgba::Hex("#9B5CFF");
inline constexpr Rgba Red = Rgba::Hex("#FF4B55");
inline constexpr Rgba Yellow = Rgba::Hex("#FFD23F");
inline constexpr Rgba DarkBlue = Rgba::Hex("#2F3F9E");
inline constexpr Rgba None = Rgba::Hex("#A7ADB7");

// Board skins.
inline constexpr Rgba Pads[6] = {Rgba::Hex("#EADBC8"), Rgba::Hex("#7A5436"), Rgba::Hex("#3E4A5C"),
                                 Rgba::Hex("#A8E0C4"), Rgba::Hex("#C9B6F2"), Rgba::Hex("#2A2C33")};

// UI tones.
inline constexpr Rgba White = Rgba::Hex("#FFFFFF");
inline constexpr Rgba Ink = Rgba::Hex("#2B3A55");       // text and outlines
inline constexpr Rgba Mist = Rgba::Hex("#E3E7EE");      // empty tracks, frames
inline constexpr Rgba Lip = Rgba::Hex("#C9CED8");       // the under-edge of a button
inline constexpr Rgba Chrome = Rgba::Hex("#D5DAE0");
inline constexpr Rgba Steel = Rgba::Hex("#9AA3AF");
inline constexpr Rgba Rubber = Rgba::Hex("#3A3F4B");
inline constexpr Rgba Wood = Rgba::Hex("#C98A3E");
inline constexpr Rgba Cream = Rgba::Hex("#FFF4DA");
inline constexpr Rgba Glass = Rgba::Hex("#CFEAFF");
inline constexpr Rgba Glow = Rgba::Hex("#FFF3B0");
inline constexpr Rgba Gold = Rgba::Hex("#FFC83A");
inline constexpr Rgba GoldDark = Rgba::Hex("#E0901A");
inline constexpr Rgba Shadow = Rgba::Hex("#C3C9D2");     // an instrument not yet unlocked
inline constexpr Rgba ShadowLine = Rgba::Hex("#AEB5C0");

}  // namespace spritegen::palette
