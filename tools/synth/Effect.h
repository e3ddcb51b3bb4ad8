#pragma once
// The game's fifteen sound effects, in the order and with the names the audio manager loads
// from Audio/SFX/.
#include <string>
#include <vector>

#include "tools/synth/Loop.h"

namespace synth {

struct Effect {
  std::string name;
  double peak;  // the level it is scaled to: soft taps quieter than rewards
  Sound sound;
};

std::vector<Effect> ComposeEffects();

// Interface and reward sounds.
Sound AcceptSound();
Sound DeclineSound();
Sound WinSound();
Sound PlugSound();
Sound UnplugSound();
Sound BuySound();
Sound RandomSound();
Sound CoinSound();
Sound GetSkinsSound();
Sound GetInstrumentSound();
// What each instrument on the board does when its plugs connect.
Sound LightBulbSound();
Sound FanSound();
Sound WashingMachineSound();
Sound ToasterSound();
Sound BlenderSound();

}  // namespace synth
