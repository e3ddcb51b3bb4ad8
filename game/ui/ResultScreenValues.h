#pragma once
// What the result, lose and time-trial result screens read from the running game, and the
// reward label they write: each is 0 (or the label of 0) when no game is running.
#include <string>

namespace result_screen {

int CurrentLevel();
int CurrentMoney();
// The coins won on the board on screen, not yet in the purse.
int CurrentTempMoney();

// The coin sprite and the amount: "<sprite=28> 25".
std::string RewardLabel(int coins);

}  // namespace result_screen
