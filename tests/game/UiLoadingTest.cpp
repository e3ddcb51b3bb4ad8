// The loading screen on its own: the caption's cycle, the bar heading one step ahead, and the
// fade that hides it.
#include <memory>
#include <string>

#include "engine/asset/AssetStore.h"
#include "engine/asset/Template.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "game/ui/UILoading.h"
#include "tests/game/UiTestSupport.h"

namespace ui_test {
namespace {

class UiLoading : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    engine::AppConfig config;
    config.dataDir = dataDir;
    config.assetRoot = PlayRoot();
    app = std::make_unique<engine::HeadlessApp>(config);
    engine::GameObject* canvas = app->scene().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto look = app->assets().Load<engine::Template>("Prefabs/UI/Loading");
    ASSERT_TRUE(look);
    engine::GameObject* made = engine::Instantiate(*look, &canvas->transform());
    ASSERT_NE(made, nullptr);
    screen = made->GetComponent<::UILoading>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->loading);
    ASSERT_TRUE(screen->loadingBar);
  }
  std::string Caption() const { return screen->loading->text(); }

  ::UILoading* screen = nullptr;
};

TEST_F(UiLoading, TheCaptionCyclesEveryThreeSeconds) {
  app->AdvanceFrame();
  EXPECT_EQ(Caption(), "LOADING");
  const char* expected[] = {"LOADING", "LOADING.", "LOADING..", "LOADING...", "LOADING", "LOADING."};
  // Sampled in the middle of each 0.75 s step.
  app->AdvanceSeconds(0.35);
  for (const char* caption : expected) {
    EXPECT_EQ(Caption(), caption) << "at " << app->clock().time();
    app->AdvanceSeconds(0.75);
  }
}

TEST_F(UiLoading, TheBarStartsAtZeroAndHeadsOneStepBeyondTheTotal) {
  screen->loadingBar->maxValue = 2;  // room to see where it heads
  screen->loadingBar->SetValue(0.8f);
  app->AdvanceFrame();
  EXPECT_EQ(screen->loadingBar->value(), 0.0f);

  screen->AddLoadingBar(0.1f);
  EXPECT_FLOAT_EQ(screen->currValue, 0.1f);
  app->AdvanceSeconds(0.35);
  EXPECT_NEAR(screen->loadingBar->value(), 0.2f, 1e-4f);

  // A step that comes while the bar is still moving takes over.
  screen->AddLoadingBar(0.3f);
  app->AdvanceSeconds(0.1);
  screen->AddLoadingBar(0.1f);
  app->AdvanceSeconds(0.35);
  EXPECT_NEAR(screen->currValue, 0.5f, 1e-4f);
  EXPECT_NEAR(screen->loadingBar->value(), 0.6f, 1e-4f);
}

TEST_F(UiLoading, TheFadePlaysCloseAndHidesTheScreenAfterIt) {
  app->AdvanceFrame();
  screen->FadeAnimation();
  ASSERT_TRUE(screen->anim);
  EXPECT_EQ(screen->anim->currentState(), "Close");
  app->AdvanceSeconds(0.6);
  EXPECT_TRUE(screen->gameObject().activeSelf());
  app->AdvanceSeconds(0.1);
  EXPECT_FALSE(screen->gameObject().activeSelf());
  // Hidden for good: the caption finishes its round and rests.
  app->AdvanceSeconds(3.1);
  const std::string caption = Caption();
  app->AdvanceSeconds(4);
  EXPECT_EQ(Caption(), caption);
}

}  // namespace
}  // namespace ui_test
