// What the shipped game draws, read from the null backend's record of each frame: the real
// scene and screens on the content beside the built game. Pop-ups over the panels under them,
// the input blocker taking presses without being seen, hidden labels left out, canvas-group
// fades reaching every quad, each shown label's letters inside its rect, and the camera's
// culling mask deciding what of the board is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/headless/HeadlessApp.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/SceneFile.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "game/board/LevelController.h"
#include "game/board/Rope.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"
#include "tests/engine/TestApp.h"
#include "tests/game/DrawnFrameSupport.h"
#include "tests/game/DrawnGame.h"

namespace {

class DrawnScreens : public testing::Test, protected DrawnGame {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartGame("drawn-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name())));
    ASSERT_TRUE(UntilState(UISTATE::MENU));
    app->AdvanceSeconds(0.6);
  }
  void TearDown() override { StopGame(); }

  // Where in the drawing order the elements under `screen` lie: [first, last], or -1s.
  std::pair<int, int> ElementsUnder(const engine::GameObject& screen) const {
    int first = -1, last = -1;
    const auto& elements = frame().ui.elements;
    for (std::size_t e = 0; e < elements.size(); ++e) {
      if (!elements[e].object->transform().IsChildOf(screen.transform()) && elements[e].object != &screen) continue;
      if (first < 0) first = static_cast<int>(e);
      last = static_cast<int>(e);
    }
    return {first, last};
  }

  static engine::Rect InkOf(const engine::UiQuad& quad) { return drawn_frame::InkOf(quad); }
  static constexpr float kInkSlack = drawn_frame::kInkSlack;

  // Every shown label of the scene is drawn, with each letter's ink inside the label's rect as
  // drawn; every label not shown is not drawn at all.
  void ExpectLabelsDrawnInsideTheirRects(const std::string& where) {
    int checked = 0;
    app->scene().ForEachObjectOfType<engine::Text>([&](const engine::Text* label) {
      const std::string path = label->gameObject().path();
      const engine::UiElement* element = ElementOf(label->gameObject());
      const bool visible = label->enabled() && !label->text().empty() && label->DrawnColor().a > 0 &&
                           label->ScreenRect().width > 0;
      if (!visible) {
        EXPECT_EQ(element, nullptr) << where << ": " << path << " is not shown but drawn";
        return;
      }
      ASSERT_NE(element, nullptr) << where << ": " << path << " (\"" << label->text() << "\") is shown but not drawn";
      ++checked;
      const engine::Rect& rect = element->rect;
      for (int q = element->firstQuad; q < element->firstQuad + element->quadCount; ++q) {
        const engine::Rect ink = InkOf(frame().ui.quads[static_cast<std::size_t>(q)]);
        const std::string what = where + ": " + path + " (\"" + label->text() + "\") quad " + std::to_string(q - element->firstQuad);
        EXPECT_GE(ink.x + kInkSlack, rect.x) << what;
        EXPECT_LE(ink.x + ink.width - kInkSlack, rect.x + rect.width) << what;
        EXPECT_GE(ink.y + kInkSlack, rect.y) << what;
        EXPECT_LE(ink.y + ink.height - kInkSlack, rect.y + rect.height) << what;
      }
    });
    EXPECT_GT(checked, 0) << where;
  }

};

TEST_F(DrawnScreens, EveryShownLabelIsDrawnInsideItsRectAndNoHiddenOneIs) {
  // Long numbers where the game writes them, as a player deep into the game would see.
  gm()->Money(987654);
  Show(UISTATE::MENU);
  ExpectLabelsDrawnInsideTheirRects("menu");
  Show(UISTATE::SETTINGS);
  ExpectLabelsDrawnInsideTheirRects("settings");
  Show(UISTATE::MENU);
  Show(UISTATE::LEAVE);
  ExpectLabelsDrawnInsideTheirRects("leave");
  Show(UISTATE::MENU);
  gm()->isLimitMove = false;
  Show(UISTATE::INGAME);
  ExpectLabelsDrawnInsideTheirRects("in-game with the tutorial");
  Show(UISTATE::RESULT);
  ui()->GetInstrument(true);
  app->AdvanceSeconds(0.6);
  ExpectLabelsDrawnInsideTheirRects("result with the instrument reward");
  ui()->GetInstrument(false);
  Show(UISTATE::MENU);
  gm()->isLimitMove = true;
  Show(UISTATE::INGAME);
  Show(UISTATE::LOSE);
  ExpectLabelsDrawnInsideTheirRects("lose over the limited-move panel");
  Show(UISTATE::MENU);
  gm()->isLimitMove = false;
  Show(UISTATE::INGAME_TIME);
  ExpectLabelsDrawnInsideTheirRects("time-trial panel");
  Show(UISTATE::RESULT_TIME);
  ExpectLabelsDrawnInsideTheirRects("time-trial result");
  Show(UISTATE::SHOP);
  ExpectLabelsDrawnInsideTheirRects("shop");
}

TEST_F(DrawnScreens, APopUpIsDrawnAboveThePanelUnderIt) {
  Show(UISTATE::LEAVE);
  const auto [menuFirst, menuLast] = ElementsUnder(*ui()->mainMenu);
  const auto [leaveFirst, leaveLast] = ElementsUnder(*ui()->leaveConfirm);
  ASSERT_GE(menuFirst, 0);
  ASSERT_GE(leaveFirst, 0);
  EXPECT_GT(leaveFirst, menuLast) << "the leave confirmation is drawn among the menu";
  // Its dim backdrop covers the menu's play button, which is still drawn beneath it.
  const engine::UiElement* play = ElementOf(ui()->GetUIMenu()->play->gameObject());
  const engine::UiElement* backdrop = ElementOf(*ui()->leaveConfirm);
  ASSERT_NE(play, nullptr);
  ASSERT_NE(backdrop, nullptr);
  const engine::Vec2 centre{play->rect.x + play->rect.width / 2, play->rect.y + play->rect.height / 2};
  EXPECT_TRUE(backdrop->rect.Contains(centre));
  EXPECT_GT(frame().ui.quads[static_cast<std::size_t>(backdrop->firstQuad)].color.a, 0.3f);

  // The instrument reward opens over the level result.
  Show(UISTATE::MENU);
  Show(UISTATE::INGAME);
  Show(UISTATE::RESULT);
  ui()->GetInstrument(true);
  app->AdvanceSeconds(0.6);
  const auto [resultFirst, resultLast] = ElementsUnder(*ui()->result);
  const auto [rewardFirst, rewardLast] = ElementsUnder(*ui()->getInstrument);
  ASSERT_GE(resultFirst, 0);
  ASSERT_GE(rewardFirst, 0);
  EXPECT_GT(rewardFirst, resultLast);
}

TEST_F(DrawnScreens, TheInputBlockerTakesPressesWithoutBeingSeen) {
  ui()->UIState(UISTATE::SETTINGS, 0.5f);
  app->AdvanceFrames(3);
  ASSERT_TRUE(ui()->RaycastShown());
  const engine::GameObject& blocker = *ui()->raycast;
  // It is the first thing a press at the middle of the screen meets...
  const engine::Graphic* hit = engine::UiRaycaster::Raycast(app->scene(), {540, 960});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(&hit->gameObject(), &blocker);
  // ...and nothing of it is drawn.
  EXPECT_EQ(ElementOf(blocker), nullptr);
  EXPECT_EQ(ElementsUnder(blocker).first, -1);
  EXPECT_FALSE(frame().ui.elements.empty());  // the menu is still drawn under it
}

TEST_F(DrawnScreens, ACanvasGroupFadeReachesEveryQuadOfItsScreen) {
  // The leave confirmation fades in through its canvas group as it opens.
  ui()->UIState(UISTATE::LEAVE, 0);
  app->AdvanceFrames(2);
  const engine::GameObject& screen = *ui()->leaveConfirm;
  ASSERT_TRUE(screen.activeInHierarchy());
  app->AdvanceFrames(4);
  int faded = 0;
  for (const engine::UiElement& element : frame().ui.elements) {
    if (element.object != &screen && !element.object->transform().IsChildOf(screen.transform())) continue;
    const engine::Graphic* graphic = element.object->GetComponent<engine::Graphic>();
    ASSERT_NE(graphic, nullptr);
    const float drawn = graphic->DrawnColor().a;  // its own alpha times every group above
    ASSERT_LT(drawn, graphic->color.a) << element.object->path() << " is not fading";
    for (int q = element.firstQuad; q < element.firstQuad + element.quadCount; ++q) {
      const engine::UiQuad& quad = frame().ui.quads[static_cast<std::size_t>(q)];
      if (element.isText) {
        EXPECT_NEAR(quad.color.a, drawn, 1e-5f) << element.object->path();
      } else {
        EXPECT_NEAR(quad.color.a, std::min(graphic->color.a, 1.0f) * (drawn / graphic->color.a), 1e-5f) << element.object->path();
      }
    }
    ++faded;
  }
  EXPECT_GT(faded, 5);
  // Once open, the same quads are drawn at their own alpha.
  app->AdvanceSeconds(0.6);
  const engine::UiElement* backdrop = ElementOf(screen);
  ASSERT_NE(backdrop, nullptr);
  EXPECT_NEAR(frame().ui.quads[static_cast<std::size_t>(backdrop->firstQuad)].color.a,
              screen.GetComponent<engine::Image>()->color.a, 1e-5f);
}

TEST_F(DrawnScreens, TheCameraDrawsOnlyWhatItsCullingMaskLetsThrough) {
  // The board behind the menu: drawn through the main camera on layer 0, its ropes as tubes.
  ASSERT_TRUE(frame().hasCamera);
  EXPECT_EQ(frame().camera.cullingMask, 1);
  EXPECT_EQ(frame().camera.clearColor, gm()->mainCamera->clearColor);
  ASSERT_FALSE(frame().meshes.empty());
  for (const engine::MeshDraw& draw : frame().meshes) EXPECT_EQ(draw.layer, 0);
  const LevelController* board = gm()->GetLevelController();
  ASSERT_NE(board, nullptr);
  int ropes = 0;
  for (const Rope* rope : board->gameObject().GetComponentsInChildren<Rope>()) {
    const engine::UiElement* none = ElementOf(rope->gameObject());
    EXPECT_EQ(none, nullptr);
    const auto drawn = std::find_if(frame().meshes.begin(), frame().meshes.end(),
                                    [rope](const engine::MeshDraw& draw) { return draw.object == &rope->gameObject(); });
    ASSERT_NE(drawn, frame().meshes.end()) << rope->gameObject().path() << " is not drawn";
    EXPECT_GT(drawn->mesh->triangleCount(), 0);
    EXPECT_EQ(drawn->material, rope->rope->material(0));
    ++ropes;
  }
  EXPECT_GT(ropes, 0);

  // The next board is built off-screen with the mask at 0: nothing of the scene is drawn then,
  // while the UI still is.
  gm()->StartRoutine(gm()->LoadLevel(false, true, false, 0));
  bool sawEmptyMask = false;
  ASSERT_TRUE(app->AdvanceUntil(
      [&] {
        if (frame().camera.cullingMask == 0) {
          sawEmptyMask = true;
          EXPECT_TRUE(frame().meshes.empty());
          EXPECT_TRUE(frame().particles.empty());
          EXPECT_FALSE(frame().ui.elements.empty());
        }
        return !gm()->onLoad;
      },
      20));
  EXPECT_TRUE(sawEmptyMask);
  EXPECT_EQ(frame().camera.cullingMask, 1);
  EXPECT_FALSE(frame().meshes.empty());
}

}  // namespace
