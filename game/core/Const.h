#pragma once
// Game-wide constants. Asset paths are relative to the asset root and end with a slash, so a
// name is appended directly (UI_PATH + "Result").
#include <string_view>

namespace Const {

inline constexpr std::string_view UI_PATH = "Prefabs/UI/";
inline constexpr std::string_view SFX_PATH = "Audio/SFX/";
inline constexpr std::string_view BGM_PATH = "Audio/BGM/";
inline constexpr std::string_view PARTICLE_PATH = "Prefabs/VFX/";

inline constexpr int TOTAL_SFX = 15;      // one clip slot for each SFX value 0 to 14
inline constexpr int TOTAL_BGM = 1;
inline constexpr int TOTAL_LEVEL = 40;    // map files 1 to 40
inline constexpr int TOTAL_BGCOLOR = 9;   // background colours in the load cycle
inline constexpr int TOTAL_COLOR = 8;     // real plug colours (COLOR 1 to 8); rope table stride

}  // namespace Const
