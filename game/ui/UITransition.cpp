/*
 * Hides a level exchange behind a curtain. Both forms cover the screen at once, change the game
 * behind it from a routine, let two physics steps pass and then fade the curtain out. The form
 * with a delay shrinks the old level, loads the next and enters play; the other sends the game
 * home and opens the menu. The timed waits and the fade run on real time, so a stopped game clock
 * does not hold them up.
 */
#include "game/ui/UITransition.h"

#include <string>

#include "engine/base/Clock.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tweener.h"
#include "game/core/GameManager.h"
#include "game/ui/ScreenKit.h"
#include "game/ui/UIManager.h"

namespace {

constexpr double kBeforeLoadSeconds = 0.7;
constexpr float kClearSeconds = 0.7f;

// One physics step; while the game clock stands still (no steps come) one frame instead, so
// the curtain never hangs over a paused game.
engine::StagedRoutine PhysicsStepOrPausedFrame() {
  const double stepAt = engine::Clock::Main().fixedTime();
  co_await engine::WaitUntil{[stepAt] {
    const engine::Clock& clock = engine::Clock::Main();
    return clock.fixedTime() > stepAt || clock.timeScale() <= 0;
  }};
}

// Runs `routine` as a routine of the game manager and waits for it.
engine::StagedRoutine RunOnGameManager(engine::StagedRoutine routine) {
  // Without a game manager the routine is dropped unstarted and the caller simply goes on.
  GameManager* game = GameManager::Instance();
  if (!game) co_return;
  engine::RoutineHandle handle = game->StartRoutine(std::move(routine));
  co_await handle;
}

void RequestSwitch(UISTATE state) {
  if (UIManager* ui = UIManager::Instance()) ui->UIState(state, 0);
}

}  // namespace

SJ_REGISTER_COMPONENT(UITransition, "UITransition") { fields.Add("background", &UITransition::background); }

void UITransition::Awake() {
  // Noted before any fade can lower it: a curtain made with alpha 0.8 comes back at 0.8, not at 1.
  if (background) opaqueAlpha_ = background->color.a;
}

void UITransition::StartTransition(float delay) {
  // Covers before the routine starts, so the curtain is already opaque during the delay.
  Cover();
  StartRoutine(_StartTransition(delay));
}

void UITransition::StartTransition() {
  Cover();
  StartRoutine(_StartTransition());
}

void UITransition::Cover() {
  engine::Image* curtain = background.get();
  if (!curtain) return;
  // An old fade left running would go on lowering the alpha, and its completion would hide the
  // object in the middle of the new transition.
  engine::Tweener::Main().Kill(curtain);
  curtain->color.a = opaqueAlpha_;
}

engine::StagedRoutine UITransition::_StartTransition(float delay) {
  co_await engine::WaitForRealSeconds{delay};
  GameManager* game = GameManager::Instance();
  engine::StagedRoutine shrink = RunOnGameManager(game ? game->ShrinkLevel() : engine::StagedRoutine{});
  co_await shrink;
  co_await engine::WaitForRealSeconds{kBeforeLoadSeconds};
  // Looked up again because the manager may have gone during the waits.
  game = GameManager::Instance();
  engine::StagedRoutine load =
      RunOnGameManager(game ? game->LoadLevel(false, true, false, 0) : engine::StagedRoutine{});
  co_await load;

  RequestSwitch(UISTATE::INGAME);
  if (const GameManager* loaded = GameManager::Instance()) {
    ScreenKit::SendAnalytics("level_start", "level", std::to_string(loaded->LatestLevel()));
  }
  // Two steps pass with the new level in place before the curtain starts to lift.
  engine::StagedRoutine settle = PhysicsStepOrPausedFrame();
  co_await settle;
  engine::StagedRoutine settleAgain = PhysicsStepOrPausedFrame();
  co_await settleAgain;
  ClearCurtain();
}

engine::StagedRoutine UITransition::_StartTransition() {
  co_await engine::WaitForRealSeconds{kBeforeLoadSeconds};
  if (GameManager* game = GameManager::Instance()) game->Home();
  RequestSwitch(UISTATE::MENU);
  engine::StagedRoutine settle = PhysicsStepOrPausedFrame();
  co_await settle;
  engine::StagedRoutine settleAgain = PhysicsStepOrPausedFrame();
  co_await settleAgain;
  ClearCurtain();
}

void UITransition::ClearCurtain() {
  engine::Image* curtain = background.get();
  engine::Ref<engine::GameObject> self(&gameObject());
  // With no image there is nothing to fade, so the object is hidden at once.
  if (!curtain) {
    gameObject().SetActive(false);
    return;
  }
  engine::Ref<engine::Image> held(curtain);
  // The curtain is set as the tween's target because Cover finds and stops the fade by it.
  engine::Tweener::Main()
      .To([held] { return held ? held->color.a : 0.0f; },
          [held](float alpha) {
            if (held) held->color.a = alpha;
          },
          0.0f, kClearSeconds)
      .SetUpdate(true)
      .SetTarget(curtain)
      .OnComplete([self] {
        if (self) self->SetActive(false);
      });
}
