#include "game/ui/CoinShower.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/base/Random.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameManager.h"
#include "game/effects/AudioManager.h"
#include "game/effects/Haptics.h"
#include "game/util/MDL.h"

namespace {

constexpr float SCATTER_SECONDS = 0.2f;
constexpr float FLIGHT_DELAY = 0.3f;

float FlightSeconds(int icon) { return 0.3f + 0.1f * static_cast<float>(icon); }

engine::Vec2 CentreOf(const engine::Rect& rect) {
  return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
}

float CanvasScale(const engine::GameObject& object) {
  const engine::Canvas* root = engine::Canvas::RootOf(object);
  const float scale = root ? root->ScaleFactor() : 1.0f;
  return scale > 0 ? scale : 1.0f;
}

// The anchored position that puts the icon's rect centre on the target's rect centre. The
// centre moves one reference unit per unit of anchored position, times the canvas scale.
engine::Vec2 AnchoredOnto(const engine::RectTransform& icon, const engine::GameObject& target) {
  const engine::Vec2 iconCentre = CentreOf(icon.ScreenRect());
  const engine::Vec2 targetCentre = CentreOf(engine::RectTransform::ScreenRectOf(target));
  return icon.anchoredPosition + (targetCentre - iconCentre) / CanvasScale(icon.gameObject());
}

// What the landings share: the arrival counter and what each landing needs.
struct Payout {
  std::vector<engine::Ref<engine::RectTransform>> icons;
  engine::Ref<engine::Text> coinText;
  int temp = 0;
  int tempTotalCoin = 0;
  std::function<void()> afterLast;
  int landed = 0;
};

void Land(const std::shared_ptr<Payout>& payout) {
  const int j = payout->landed++;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::COIN);
  if (j < static_cast<int>(payout->icons.size())) {
    if (engine::RectTransform* icon = payout->icons[j].get()) icon->gameObject().SetActive(false);
  }
  GameManager* game = GameManager::Instance();
  if (game) game->Money(CoinShower::BalanceAfterLanding(j, game->Money(), payout->temp, payout->tempTotalCoin));
  Haptics::Vibrate(Haptics::TAP_MS);
  if (game && payout->coinText) payout->coinText->SetText(std::to_string(game->Money()));
  if (j == CoinShower::ICONS - 1 && payout->afterLast) {
    // Released before the call, so an action that starts another shower finds this one done.
    std::function<void()> after = std::move(payout->afterLast);
    payout->afterLast = nullptr;
    after();
  }
}

engine::Vec3 Widen(engine::Vec2 v) { return {v.x, v.y, 0}; }

// Scatters the icon by (dx, dy) on top of whatever else moves it, then flies it home.
void Launch(engine::RectTransform& icon, int index, engine::GameObject* coinObj,
            const std::shared_ptr<Payout>& payout) {
  engine::Tweener& tweener = engine::Tweener::Main();
  icon.gameObject().SetActive(true);
  icon.anchoredPosition = {0, 0};

  const engine::Vec2 scatter{static_cast<float>(engine::Random::Range(-80, 80)),
                             static_cast<float>(engine::Random::Range(-120, 120))};
  engine::Ref<engine::RectTransform> iconRef(&icon);
  auto progress = std::make_shared<float>(0.0f);
  tweener
      .To([progress] { return *progress; },
          [iconRef, progress, scatter](float now) {
            if (engine::RectTransform* moved = iconRef.get()) moved->anchoredPosition += scatter * (now - *progress);
            *progress = now;
          },
          1.0f, SCATTER_SECONDS)
      .SetTarget(&icon)
      .SetUpdate(true);

  // With no target the icon lands where it stands, so the payout still completes.
  const engine::Vec2 home = coinObj ? AnchoredOnto(icon, *coinObj) : icon.anchoredPosition;
  tweener
      .To([iconRef] { return iconRef ? Widen(iconRef->anchoredPosition) : engine::Vec3{0, 0, 0}; },
          [iconRef](engine::Vec3 at) {
            if (engine::RectTransform* moved = iconRef.get()) moved->anchoredPosition = {at.x, at.y};
          },
          Widen(home), FlightSeconds(index))
      .SetDelay(FLIGHT_DELAY)
      .SetTarget(&icon)
      .SetUpdate(true)
      .OnComplete([payout] { Land(payout); });
}

// A missing icon still lands on time, so the balance gets every coin.
void LandWithoutIcon(int index, const std::shared_ptr<Payout>& payout) {
  auto clock = std::make_shared<float>(0.0f);
  engine::Tweener::Main()
      .To([clock] { return *clock; }, [clock](float now) { *clock = now; }, 1.0f, FlightSeconds(index))
      .SetDelay(FLIGHT_DELAY)
      .SetUpdate(true)
      .OnComplete([payout] { Land(payout); });
}

}  // namespace

void CoinShower::Run(const std::vector<engine::Ref<engine::RectTransform>>& getCoin, engine::GameObject* coinObj,
                     int temp, int tempTotalCoin, engine::Text* coinText, std::function<void()> afterLast) {
  auto payout = std::make_shared<Payout>();
  payout->icons = getCoin;
  payout->coinText = coinText;
  payout->temp = temp;
  payout->tempTotalCoin = tempTotalCoin;
  payout->afterLast = std::move(afterLast);
  if (!coinObj) MDL::LogWarning("CoinShower: no coin target; the icons land where they scatter");

  for (int i = 0; i < ICONS; ++i) {
    engine::RectTransform* icon = i < static_cast<int>(getCoin.size()) ? getCoin[i].get() : nullptr;
    if (icon) {
      Launch(*icon, i, coinObj, payout);
    } else {
      MDL::LogWarning("CoinShower: coin icon " + std::to_string(i) + " is missing; its coins land without it");
      LandWithoutIcon(i, payout);
    }
  }
}
