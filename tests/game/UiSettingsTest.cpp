// The settings screen: the sound and vibration switches with their tap, fades and stored
// settings, Init applying the stored settings, and Accept.
#include <memory>
#include <string>

#include "engine/asset/AssetStore.h"
#include "engine/asset/Template.h"
#include "engine/asset/TemplateReader.h"
#include "engine/asset/TemplateWriter.h"
#include "engine/scene/Instantiate.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Canvas.h"
#include "game/effects/Haptics.h"
#include "game/ui/UISettings.h"
#include "tests/game/UiTestSupport.h"

namespace ui_test {
namespace {

// Checks the two switches of the settings screen, first in the booted game and then on a lone
// screen beside a hand-made game manager. Changing a switch runs its handler, which gives the tap
// feedback first, then changes the mute or the haptics and the game manager's setting, and fades
// the "on" images to 0 or 1. Init brings the switches in line with the stored settings and runs a
// handler only where the two differ. The tests tell the cases apart by sound and pulse counts,
// image alphas and the store. Both constants are positions in toggleData, so they rely on the
// template's order.
constexpr std::size_t kSound = 0;
constexpr std::size_t kVibration = 1;

class UiSettings : public UiFixture {
 protected:
  ::UISettings* settings() const { return ui()->uiSettings.get(); }
  // Valid only once the screens are loaded: neither the screen, the index nor the toggle reference
  // is checked here.
  engine::Toggle& Switch(std::size_t index) const { return *settings()->toggleData[index].toggle; }
  float HandleAlpha(std::size_t index) const { return settings()->toggleData[index].handleOn->color.a; }
  float BackgroundAlpha(std::size_t index) const { return settings()->toggleData[index].backgroundOn->color.a; }
  // The switches give their sound and pulse only while the screen is shown, so the tests that
  // count them open it first.
  void OpenSettings() {
    ui()->UIState(UISTATE::SETTINGS, 0);
    ASSERT_TRUE(UntilSwitched());
    ASSERT_TRUE(Shown(ui()->settings.get()));
  }
};

TEST_F(UiSettings, SoundOffStillClicksAndSoundOnIsSilentUntilAfterTheTap) {
  Boot();
  OpenSettings();
  ASSERT_TRUE(Switch(kSound).isOn());
  const int accepts = Played(SFX::ACCEPT);

  // SetIsOn runs the handler before it returns, so the count, the mute and the setting can be read
  // without a frame. Only the fade needs time.
  Switch(kSound).SetIsOn(false);
  EXPECT_EQ(Played(SFX::ACCEPT), accepts + 1);  // heard: the mute comes after it
  EXPECT_TRUE(audio()->SFXSource()->mute());
  EXPECT_FALSE(gm()->Sound());
  // The fade must be over within 0.35 s and end at exactly 0, not merely near it.
  app->AdvanceSeconds(0.35);
  EXPECT_FLOAT_EQ(HandleAlpha(kSound), 0.0f);
  EXPECT_FLOAT_EQ(BackgroundAlpha(kSound), 0.0f);

  Switch(kSound).SetIsOn(true);
  EXPECT_EQ(Played(SFX::ACCEPT), accepts + 1);  // muted when it played
  // The mute was still on when the tap played and is lifted right after it. Lifting it first would
  // make the tap heard and raise the count above.
  EXPECT_FALSE(audio()->SFXSource()->mute());
  EXPECT_TRUE(gm()->Sound());
  app->AdvanceSeconds(0.35);
  EXPECT_FLOAT_EQ(HandleAlpha(kSound), 1.0f);
  EXPECT_FLOAT_EQ(BackgroundAlpha(kSound), 1.0f);
}

TEST_F(UiSettings, VibrationOffStillBuzzesAndVibrationOnIsStillUntilAfterTheTap) {
  Boot();
  OpenSettings();
  const std::uint64_t pulses = haptics().pulseCount();

  Switch(kVibration).SetIsOn(false);
  EXPECT_EQ(haptics().pulseCount(), pulses + 1);
  EXPECT_FALSE(Haptics::Enabled());
  EXPECT_FALSE(gm()->Vibrate());
  app->AdvanceSeconds(0.35);
  EXPECT_FLOAT_EQ(HandleAlpha(kVibration), 0.0f);

  // Every tap of the game is still while it is off.
  Haptics::Vibrate(Haptics::TAP_MS);
  // A direct call from outside the screen adds no pulse either, so the switch acts on Haptics as a
  // whole and not just on this screen's taps.
  EXPECT_EQ(haptics().pulseCount(), pulses + 1);

  Switch(kVibration).SetIsOn(true);
  // The pulse is asked for while the haptics are still off, the mirror image of switching off,
  // where it comes before the change.
  EXPECT_EQ(haptics().pulseCount(), pulses + 1);
  EXPECT_TRUE(Haptics::Enabled());
  EXPECT_TRUE(gm()->Vibrate());
}

TEST_F(UiSettings, TheSwitchesAreStoredAndAppliedSilentlyAtTheNextStart) {
  Boot();
  OpenSettings();
  Switch(kSound).SetIsOn(false);
  Switch(kVibration).SetIsOn(false);
  app->AdvanceSeconds(0.5);

  // The first game is ended and destroyed before the second starts on the same data folder, so the
  // second can know the settings only from what was stored.
  app->Quit();
  app.reset();
  Boot();
  EXPECT_FALSE(Switch(kSound).isOn());
  EXPECT_FALSE(Switch(kVibration).isOn());
  EXPECT_TRUE(audio()->SFXSource()->mute());
  EXPECT_FALSE(Haptics::Enabled());
  EXPECT_FLOAT_EQ(HandleAlpha(kSound), 0.0f);
  EXPECT_FLOAT_EQ(HandleAlpha(kVibration), 0.0f);
  // Applied while the screen was hidden: no tap was heard or felt.
  EXPECT_EQ(Played(SFX::ACCEPT), 0);
  // Zero rather than a difference, because the new app starts its own count.
  EXPECT_EQ(haptics().pulseCount(), 0u);
}

TEST_F(UiSettings, AcceptClosesBackToTheMenu) {
  Boot();
  OpenSettings();
  app->AdvanceFrame();
  const int accepts = Played(SFX::ACCEPT);
  const std::uint64_t pulses = haptics().pulseCount();
  settings()->accept->onClick.Invoke();
  EXPECT_EQ(Played(SFX::ACCEPT), accepts + 1);
  EXPECT_EQ(haptics().pulseCount(), pulses + 1);
  EXPECT_EQ(settings()->anim->currentState(), "Close");
  // The closing animation holds the state: still SETTINGS at 0.45 s, MENU by 0.55 s.
  app->AdvanceSeconds(0.45);
  EXPECT_EQ(ui()->currState, UISTATE::SETTINGS);
  app->AdvanceSeconds(0.1);
  EXPECT_EQ(ui()->currState, UISTATE::MENU);
  EXPECT_FALSE(Shown(ui()->settings.get()));
  EXPECT_TRUE(Shown(ui()->mainMenu.get()));
}

// Init on a screen made from the template, beside a game manager holding given settings.
class UiSettingsInit : public UiFixture {
 protected:
  // Builds the scene by hand instead of booting, so Init runs only when a test calls it and the
  // stored settings can be chosen before that.
  void SetUp() override {
    UiFixture::SetUp();
    engine::AppConfig config;
    config.dataDir = dataDir;
    config.assetRoot = PlayRoot();
    app = std::make_unique<engine::HeadlessApp>(config);
    game = app->scene().CreateObject("GameManager")->AddComponent<GameManager>();
    engine::GameObject* canvas = app->scene().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto look = app->assets().Load<engine::Template>("Prefabs/UI/Settings");
    ASSERT_TRUE(look);
    engine::GameObject* made = engine::Instantiate(*look, &canvas->transform());
    ASSERT_NE(made, nullptr);
    // Hidden as during start-up, where Init also works on a screen that is not shown. This is why
    // the tests expect no pulse from it.
    made->SetActive(false);
    screen = made->GetComponent<::UISettings>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->toggleData.size(), 2u);
    // A mark no fade would leave: a fade goes to 0 or 1.
    for (ToggleData& entry : screen->toggleData) entry.handleOn->color.a = 0.5f;
  }

  GameManager* game = nullptr;
  ::UISettings* screen = nullptr;
};

TEST_F(UiSettingsInit, StoredSettingsEqualToTheTemplateCallNothing) {
  ASSERT_TRUE(game->Sound());
  ASSERT_TRUE(game->Vibrate());
  app->AdvanceFrame();
  screen->Init();
  // Together with the empty record below this shows that no handler ran, since a handler would
  // have passed the setting on to be saved.
  EXPECT_FALSE(app->store().HasPendingWrites());
  // Longer than a fade takes, so the 0.5 marks would be gone if one had started.
  app->AdvanceSeconds(0.5);
  EXPECT_FLOAT_EQ(screen->toggleData[0].handleOn->color.a, 0.5f);
  EXPECT_FLOAT_EQ(screen->toggleData[1].handleOn->color.a, 0.5f);
  EXPECT_TRUE(app->store().GetString(UserData::KEY).empty());
  EXPECT_TRUE(Haptics::Enabled());
}

TEST_F(UiSettingsInit, AStoredSettingThatDiffersIsAppliedThroughItsHandler) {
  // Only vibration differs from the template. The sound entry serves as the control: it keeps its
  // 0.5 while the vibration handle fades to 0.
  game->Vibrate(false);
  app->AdvanceFrame();
  screen->Init();
  EXPECT_FALSE(screen->toggleData[1].toggle->isOn());
  EXPECT_FALSE(Haptics::Enabled());
  app->AdvanceSeconds(0.5);
  EXPECT_FLOAT_EQ(screen->toggleData[0].handleOn->color.a, 0.5f);
  EXPECT_FLOAT_EQ(screen->toggleData[1].handleOn->color.a, 0.0f);
  EXPECT_EQ(haptics().pulseCount(), 0u);
}

TEST_F(UiSettingsInit, TheSwitchEntriesAreCopiedWithTheirReferencesOnTheCopy) {
  // The instance's entries point into the instance, not into the template.
  for (const ToggleData& entry : screen->toggleData) {
    ASSERT_TRUE(entry.toggle);
    // References copied as they stand would point at the template's own objects, and flipping a
    // switch would then change the template instead of this screen.
    EXPECT_TRUE(entry.toggle->transform().IsChildOf(screen->transform()));
    EXPECT_TRUE(entry.handleOn->transform().IsChildOf(entry.toggle->transform()));
    EXPECT_TRUE(entry.backgroundOn->transform().IsChildOf(entry.toggle->transform()));
  }
  EXPECT_EQ(screen->toggleData[0].name, "Sound");
  EXPECT_EQ(screen->toggleData[1].name, "Vibration");
}

TEST_F(UiSettingsInit, TheSwitchEntriesWriteOutAndReadBackAlike) {
  const nlohmann::json written = engine::WriteObjectTree(screen->gameObject());
  std::string error;
  auto again = engine::ReadTemplate(written, "written", app->assets().Resolver(), &error);
  ASSERT_TRUE(again) << error;
  // The component belongs to the object tree held by "again", so the pointer is good only as long
  // as that is kept.
  const auto* copy = again->root()->GetComponent<::UISettings>();
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->toggleData.size(), 2u);
  EXPECT_EQ(copy->toggleData[1].name, "Vibration");
  ASSERT_TRUE(copy->toggleData[1].toggle);
  // Compared by name, because the tree that was read back has objects of its own and pointers
  // could not match.
  EXPECT_EQ(copy->toggleData[1].toggle->gameObject().name(), "Vibration");
  EXPECT_EQ(copy->toggleData[1].handleOn->gameObject().name(), "HandleOn");
}

TEST_F(UiSettingsInit, AMistypedSwitchEntryIsRefusedWithItsName) {
  // The key "toggel" is misspelt on purpose. If the reader skipped unknown keys, the entry would
  // load with no toggle and the typo would go unnoticed.
  const std::string text = R"({"name": "S", "components": [{"type": "UISettings", "fields": {"toggleData": [
      {"name": "Sound", "toggel": null}]}}]})";
  std::string error;
  EXPECT_FALSE(engine::ReadTemplateText(text, "typo", app->assets().Resolver(), &error));
  // The message has to quote the wrong key, so that whoever edits the template can find it.
  EXPECT_NE(error.find("toggel"), std::string::npos) << error;
}

}  // namespace
}  // namespace ui_test
