/*
 * Ties the settings switches and the accept button to the audio, the stored vibration flag and the
 * haptics, and reads, copies and writes switch entries for templates. Init adds the handlers first
 * and then pushes the stored settings into the toggles, so a toggle that differs runs the same
 * handler as a tap by the player. Each switch handler gives its tap feedback, fades the "on"
 * images and then applies the setting. Accept plays the closing animation and asks the UI manager
 * for the menu.
 */
#include "game/ui/UISettings.h"

#include "engine/tween/Tweener.h"
#include "game/core/GameManager.h"
#include "game/effects/AudioManager.h"
#include "game/effects/Haptics.h"
#include "game/ui/ScreenKit.h"
#include "game/ui/UIManager.h"
#include "game/util/MDL.h"

namespace {

// Positions in toggleData. The entries are picked by position alone, so their order in the
// template matters and their name does not.
constexpr std::size_t kSound = 0;
constexpr std::size_t kVibration = 1;
constexpr float kFadeSeconds = 0.3f;
constexpr float kSettingsBackToMenu = 0.5f;

// Moves the alpha from its current value to the target over 0.3 s. The closures hold a reference
// instead of the raw pointer, so an image that goes away during the fade is skipped.
void FadeAlpha(engine::Image* image, float alpha) {
  if (!image) return;
  engine::Ref<engine::Image> held(image);
  engine::Tweener::Main()
      .To([held] { return held ? held->color.a : 0.0f; },
          [held](float a) {
            if (held) held->color.a = a;
          },
          alpha, kFadeSeconds)
      .SetTarget(image);
}

}  // namespace

// ---- ToggleData in templates ----

bool engine::FieldCodec<ToggleData>::Read(const nlohmann::json& in, ToggleData& out, FieldReader& reader) {
  if (!in.is_object()) return reader.Fail("expected a switch entry object, got " + field_detail::Describe(in));
  // Filled aside and moved to `out` only at the end, so a refused entry leaves `out` as it was.
  ToggleData read;
  for (const auto& [key, value] : in.items()) {
    bool ok = true;
    if (key == "name") {
      ok = FieldCodec<std::string>::Read(value, read.name, reader);
    } else if (key == "backgroundOn") {
      ok = FieldCodec<Ref<Image>>::Read(value, read.backgroundOn, reader);
    } else if (key == "handleOn") {
      ok = FieldCodec<Ref<Image>>::Read(value, read.handleOn, reader);
    } else if (key == "toggle") {
      ok = FieldCodec<Ref<Toggle>>::Read(value, read.toggle, reader);
    } else {
      return reader.Fail("a switch entry has no field '" + key + "'");
    }
    // Puts the key before the reader's message, so the error tells which field of the entry was
    // refused.
    if (!ok) return reader.Fail(key + ": " + reader.error());
  }
  out = std::move(read);
  return true;
}

// The three references go through their own codec with the clone map instead of plain assignment,
// so the map can redirect them to the copied objects.
void engine::FieldCodec<ToggleData>::Copy(const ToggleData& from, ToggleData& to, const CloneMap& map) {
  to.name = from.name;
  FieldCodec<Ref<Image>>::Copy(from.backgroundOn, to.backgroundOn, map);
  FieldCodec<Ref<Image>>::Copy(from.handleOn, to.handleOn, map);
  FieldCodec<Ref<Toggle>>::Copy(from.toggle, to.toggle, map);
}

nlohmann::json engine::FieldCodec<ToggleData>::Write(const ToggleData& value, const FieldWriter& writer) {
  return nlohmann::json{{"name", value.name},
                        {"backgroundOn", FieldCodec<Ref<Image>>::Write(value.backgroundOn, writer)},
                        {"handleOn", FieldCodec<Ref<Image>>::Write(value.handleOn, writer)},
                        {"toggle", FieldCodec<Ref<Toggle>>::Write(value.toggle, writer)}};
}

// ---- the screen ----

SJ_REGISTER_COMPONENT(UISettings, "UISettings") {
  fields.Add("anim", &UISettings::anim).Add("accept", &UISettings::accept).Add("toggleData", &UISettings::toggleData);
  fields.Operation("Accept", &UISettings::Accept).Operation("DisableUI", &UISettings::DisableUI);
}

void UISettings::Init() {
  if (!anim) anim = gameObject().GetComponent<engine::Animator>();
  engine::Ref<UISettings> self(this);
  // With a single entry this warns, yet the sound switch still works: each position is checked on
  // its own below.
  if (toggleData.size() <= kVibration) {
    MDL::LogWarning(gameObject().name() + ": UISettings has no toggleData " + std::to_string(toggleData.size()) +
                    " (the sound and vibration switches need two entries)");
  }
  engine::Toggle* sound = toggleData.size() > kSound ? toggleData[kSound].toggle.get() : nullptr;
  engine::Toggle* vibration = toggleData.size() > kVibration ? toggleData[kVibration].toggle.get() : nullptr;

  // A second Init must not double the handlers.
  if (!handlersAdded_) {
    // Set whether or not the button and toggles were found, so they have to be assigned before the
    // first Init.
    handlersAdded_ = true;
    if (accept) {
      accept->onClick.AddListener([self] {
        if (UISettings* screen = self.get()) screen->Accept();
      });
    }
    if (sound) {
      sound->onValueChanged.AddListener([self](bool on) {
        if (UISettings* screen = self.get()) screen->Sound(on);
      });
    }
    if (vibration) {
      vibration->onValueChanged.AddListener([self](bool on) {
        if (UISettings* screen = self.get()) screen->Vibrate(on);
      });
    }
  }

  // A switch already in the stored state raises nothing; a different one applies the setting.
  const GameManager* game = GameManager::Instance();
  if (!game) return;
  // Must come after the handlers are added: a stored state that differs from the toggle's then
  // also reaches the images and the audio or haptics.
  if (sound) sound->SetIsOn(game->Sound());
  if (vibration) vibration->SetIsOn(game->Vibrate());
}

// Both "on" images fade to alpha 1 when switched on and to 0 when switched off; an index without
// an entry is ignored.
void UISettings::FadeSwitch(std::size_t index, bool on) {
  if (index >= toggleData.size()) return;
  const float alpha = on ? 1.0f : 0.0f;
  FadeAlpha(toggleData[index].handleOn.get(), alpha);
  FadeAlpha(toggleData[index].backgroundOn.get(), alpha);
}

void UISettings::Sound(bool active) {
  // The tap sounds before the mute changes: switching sound off still clicks.
  if (gameObject().activeInHierarchy()) ScreenKit::Tap();
  FadeSwitch(kSound, active);
  // The argument is inverted: an active switch means not muted.
  if (AudioManager* audio = AudioManager::Instance()) audio->MuteSound(!active);
}

void UISettings::Vibrate(bool active) {
  // The tap vibrates before the flag changes: switching vibration off still buzzes.
  if (gameObject().activeInHierarchy()) ScreenKit::Tap();
  FadeSwitch(kVibration, active);
  // The flag goes to the game manager and to the haptics separately; the haptics are set even when
  // there is no game manager.
  if (GameManager* game = GameManager::Instance()) game->Vibrate(active);
  Haptics::SetEnabled(active);
}

// Without an animator only the closing animation is skipped; the menu is still requested.
void UISettings::Accept() {
  ScreenKit::Vibrate();
  ScreenKit::PlaySFX(SFX::ACCEPT);
  if (anim) anim->Play("Close");
  if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::MENU, kSettingsBackToMenu);
}

void UISettings::DisableUI() { gameObject().SetActive(false); }
