#pragma once
// Small helpers the shop's panels and screen share: the frame numbers of the tile sprites and
// null-safe reaches into the game manager, the audio manager and the analytics gateway.
#include <string_view>

#include "game/core/Enums.h"

namespace shop_support {

inline constexpr int SELECTED_FRAME = 1;  // skinSpr element of the selected tile
inline constexpr int NORMAL_FRAME = 2;    // skinSpr element of every other tile

// The coin balance; 0 without a game manager.
int Money();
// skinBought[row][skin]; false for a cell outside the arrays or without a game manager.
bool Owned(int row, int skin);
void Play(SFX sfx);
// "button_click" with "button_name" `name`.
void SendClick(std::string_view name);
void Send(std::string_view event, std::string_view id, std::string_view content);

}  // namespace shop_support
