/*
 * Asks whether to leave the app: Confirm quits at once, while Cancel plays the closing animation
 * and has UIManager return to the menu. Cancel is also what the back key calls while this screen
 * is the current state.
 */
#include "game/ui/UILeave.h"

#include "engine/app/Application.h"
#include "game/ui/ScreenKit.h"
#include "game/ui/UIManager.h"

namespace {

constexpr float kBackToMenu = 0.33f;

template <class Handler>
void Listen(const engine::Ref<engine::Button>& button, UILeave* screen, Handler handler) {
  if (!button) return;
  engine::Ref<UILeave> self(screen);
  button->onClick.AddListener([self, handler] {
    if (UILeave* target = self.get()) (target->*handler)();
  });
}

}  // namespace

SJ_REGISTER_COMPONENT(UILeave, "UILeave") {
  fields.Add("anim", &UILeave::anim).Add("cancel", &UILeave::cancel).Add("confirm", &UILeave::confirm);
  fields.Operation("Cancel", &UILeave::Cancel).Operation("Confirm", &UILeave::Confirm);
}

void UILeave::Start() {
  if (auto* own = gameObject().GetComponent<engine::Animator>()) anim = own;
  Listen(cancel, this, &UILeave::Cancel);
  Listen(confirm, this, &UILeave::Confirm);
}

void UILeave::Cancel() {
  // Sound and vibration are called one by one because Tap would play ACCEPT.
  ScreenKit::PlaySFX(SFX::DECLINE);
  ScreenKit::Vibrate();
  if (anim) anim->Play("Close");
  // The menu switch hides this screen, so it waits 0.33 s for Close to play.
  if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::MENU, kBackToMenu);
}

void UILeave::Confirm() {
  if (engine::Application* app = engine::Application::Current()) app->Quit();
}
