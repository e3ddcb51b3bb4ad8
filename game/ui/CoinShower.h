#pragma once
// The shower of six coin icons that pays a reward into the balance, shared by the result
// screens, the lose screen and the skin panels' video reward.
//
// For each icon i: show it at anchored position (0, 0), move it by a random (dx, dy) with dx in
// [-80, 80) and dy in [-120, 120) over 0.2 s (added on top of the rest), and after 0.3 s move
// it onto `coinObj` over 0.3 + 0.1 * i s. Landings come in icon order; landing j plays COIN,
// hides icon j, adds `temp` to Money (landing 5 sets Money to `tempTotalCoin` and then runs
// `afterLast`), vibrates 25 ms and writes Money into `coinText`. The moves run on real time.
// Raising the input blocker is the caller's business.
#include <functional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class CoinShower {
 public:
  CoinShower() = delete;

  static constexpr int ICONS = 6;

  static void Run(const std::vector<engine::Ref<engine::RectTransform>>& getCoin, engine::GameObject* coinObj,
                  int temp, int tempTotalCoin, engine::Text* coinText, std::function<void()> afterLast = {});

  // The balance after landing j (0-based) from `balance`.
  static int BalanceAfterLanding(int j, int balance, int temp, int tempTotalCoin) {
    return j >= ICONS - 1 ? tempTotalCoin : balance + temp;
  }
};
