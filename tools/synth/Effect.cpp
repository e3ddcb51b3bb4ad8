/*
 * Gathers the finished effects into one list, each with its name and target peak, and fades their
 * edges.
 */
#include "tools/synth/Effect.h"

#include "tools/synth/EffectKit.h"

namespace synth {

std::vector<Effect> ComposeEffects() {
  std::vector<Effect> effects = {
      {"Accept", 0.22, AcceptSound()},
      {"Decline", 0.22, DeclineSound()},
      {"Win", 0.35, WinSound()},
      {"Plug", 0.32, PlugSound()},
      {"Unplug", 0.3, UnplugSound()},
      {"Buy", 0.3, BuySound()},
      {"Random", 0.26, RandomSound()},
      {"Coin", 0.28, CoinSound()},
      {"GetSkins", 0.32, GetSkinsSound()},
      {"GetInstrument", 0.34, GetInstrumentSound()},
      {"LightBulb", 0.3, LightBulbSound()},
      {"Fan", 0.3, FanSound()},
      {"WashingMachine", 0.32, WashingMachineSound()},
      {"Toaster", 0.32, ToasterSound()},
      {"Blender", 0.3, BlenderSound()},
  };
  // Fades each stored sound in place, 2 ms in and 12 ms out. The peak is only recorded here; no
  // level is changed to match it.
  for (Effect& effect : effects) FadeEdges(effect.sound, 0.002, 0.012);
  return effects;
}

}  // namespace synth
