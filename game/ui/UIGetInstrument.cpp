/*
 * Presents the instrument just earned and closes again when the player collects it.
 * EnableGetInstrument picks the picture from the current level each time the pop-up is opened.
 * Collect only starts the Close animation; CloseInstrument later hides the object, and
 * NextInstrument passes the request on to the result screen, which moves its own display along.
 */
#include "game/ui/UIGetInstrument.h"

#include "game/core/GameManager.h"
#include "game/ui/InstrumentProgress.h"
#include "game/ui/ResultScreenSupport.h"
#include "game/ui/ScreenKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"

using namespace result_screen;

SJ_REGISTER_COMPONENT(UIGetInstrument, "UIGetInstrument") {
  fields.Add("anim", &UIGetInstrument::anim)
      .Add("collect", &UIGetInstrument::collect)
      .Add("instrumentImg", &UIGetInstrument::instrumentImg)
      .Add("instrumentFill", &UIGetInstrument::instrumentFill);
  fields.Operation("Collect", &UIGetInstrument::Collect)
      .Operation("CloseInstrument", &UIGetInstrument::CloseInstrument)
      .Operation("NextInstrument", &UIGetInstrument::NextInstrument);
}

void UIGetInstrument::Start() {
  anim = gameObject().GetComponent<engine::Animator>();
  engine::Ref<UIGetInstrument> self(this);
  // The click goes through `self`, which is tested first, so nothing is called on a pop-up that no
  // longer exists.
  if (collect) collect->onClick.AddListener([self] {
      if (UIGetInstrument* popUp = self.get()) popUp->Collect();
    });
}

void UIGetInstrument::EnableGetInstrument() {
  ScreenKit::PlaySFX(SFX::GET_INSTRUMENT);
  GameManager* game = GameManager::Instance();
  // Without a game manager the index is worked out for level 0.
  const int index = InstrumentProgress::NextIndex(game ? game->Level() : 0);
  std::shared_ptr<engine::Sprite> picture = SpriteAt(instrumentFill, index, "GetInstrument", "instrumentFill");
  // Without its picture the instrument is left out instead of showing as a blank rect.
  ScreenKit::SetActive(ObjectOf(instrumentImg.get()), picture != nullptr);
  // When no picture is found the old sprite stays in place, unseen, because the image's object has
  // just been hidden.
  if (picture && instrumentImg) instrumentImg->sprite = picture;
}

void UIGetInstrument::Collect() {
  ScreenKit::Tap();
  ScreenKit::SendAnalytics("button_click", "button_name", "claim_electronic");
  if (anim) anim->Play("Close");
}

// Kept apart from Collect because hiding the object there would cut the Close animation off.
void UIGetInstrument::CloseInstrument() { gameObject().SetActive(false); }

void UIGetInstrument::NextInstrument() {
  UIManager* ui = UIManager::Instance();
  if (UIResult* result = ui ? ui->GetUIResult() : nullptr) result->NextInstrument();
}
