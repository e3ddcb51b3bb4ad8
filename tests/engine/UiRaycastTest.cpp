/*
 * Checks which graphic a screen point hits. The tests build overlapping image boxes, then ask the
 * raycaster for the topmost hit, mostly by object name. What counts is hierarchy order, the state
 * of each graphic, the groups and canvas above it, and the scaled rect. Several tests change one
 * flag and ask again, so each later expectation depends on the changes before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"

using namespace engine;

namespace {

class UiRaycast : public ui_test::UiScene {
 protected:
  // A miss comes back as a null graphic and is turned into "(none)", so hits and misses can be
  // compared the same way.
  std::string HitName(Vec2 at) {
    Graphic* hit = UiRaycaster::Raycast(scene, at);
    return hit ? hit->gameObject().name() : "(none)";
  }
};

TEST_F(UiRaycast, TheLastGraphicInHierarchyOrderIsOnTop) {
  GameObject* canvas = MakeCanvas();
  GameObject* back = MakeImageBox("Back", canvas, 0, 0, 500, 500);
  MakeImageBox("Child", back, 100, 100, 100, 100);
  MakeImageBox("Front", canvas, 150, 150, 100, 100);
  EXPECT_EQ(HitName({50, 50}), "Back");
  EXPECT_EQ(HitName({120, 120}), "Child");  // a child draws over its parent
  EXPECT_EQ(HitName({180, 180}), "Front");  // a later sibling draws over the earlier branch
  EXPECT_EQ(HitName({600, 600}), "(none)");

  std::vector<std::string> all;
  // Results come topmost first, the reverse of the hierarchy order.
  for (Graphic* graphic : UiRaycaster::RaycastAll(scene, {180, 180})) all.push_back(graphic->gameObject().name());
  EXPECT_EQ(all, (std::vector<std::string>{"Front", "Child", "Back"}));

  // Reordering siblings reorders what is on top.
  back->transform().SetAsLastSibling();
  // The child moves along with its parent, so the order is now Front, Back, Child.
  EXPECT_EQ(HitName({180, 180}), "Child");
}

// The five elements share one rect, so only their state can decide the hit. Those above Bottom
// drop out for different reasons: an inactive object, a disabled component, or a cleared
// raycastTarget.
TEST_F(UiRaycast, InactiveDisabledAndNonTargetGraphicsAreSkipped) {
  GameObject* canvas = MakeCanvas();
  MakeImageBox("Bottom", canvas, 0, 0, 300, 300);
  GameObject* hidden = MakeImageBox("Hidden", canvas, 0, 0, 300, 300);
  GameObject* disabled = MakeImageBox("Disabled", canvas, 0, 0, 300, 300);
  GameObject* decoration = MakeImageBox("Decoration", canvas, 0, 0, 300, 300);
  GameObject* label = MakeBox("Label", canvas, 0, 0, 300, 300);
  auto* text = label->AddComponent<Text>();
  hidden->SetActive(false);
  disabled->GetComponent<Image>()->SetEnabled(false);
  decoration->GetComponent<Image>()->raycastTarget = false;
  EXPECT_FALSE(text->raycastTarget);  // labels let presses through unless asked
  EXPECT_EQ(HitName({10, 10}), "Bottom");

  text->raycastTarget = true;
  EXPECT_EQ(HitName({10, 10}), "Label");
}

TEST_F(UiRaycast, AClearImageStillTakesThePoint) {
  GameObject* canvas = MakeCanvas();
  MakeImageBox("Button", canvas, 100, 100, 200, 100);
  MakeBlocker(canvas);
  EXPECT_EQ(HitName({150, 150}), "Blocker");
  // This point is far from the button but still on the 1080 x 1920 canvas, which the blocker
  // covers completely.
  EXPECT_EQ(HitName({1000, 1800}), "Blocker");
}

TEST_F(UiRaycast, ACanvasGroupThatDoesNotBlockRaycastsHidesItsWholeBranch) {
  GameObject* canvas = MakeCanvas();
  MakeImageBox("Below", canvas, 0, 0, 400, 400);
  GameObject* overlay = MakeImageBox("Overlay", canvas, 0, 0, 400, 400);
  MakeImageBox("OverlayChild", overlay, 0, 0, 100, 100);
  auto* group = overlay->AddComponent<CanvasGroup>();
  EXPECT_EQ(HitName({50, 50}), "OverlayChild");

  group->blocksRaycasts = false;
  EXPECT_EQ(HitName({50, 50}), "Below");
  // At (300, 300) the child is out of reach, so this shows that the group also hides the graphic
  // on its own object.
  EXPECT_EQ(HitName({300, 300}), "Below");

  group->SetEnabled(false);  // a disabled group applies nothing
  EXPECT_EQ(HitName({300, 300}), "Overlay");
}

// An image with no canvas above it is not hit, and disabling the canvas drops the images below it
// in the same way.
TEST_F(UiRaycast, OnlyGraphicsUnderAnEnabledCanvasCount) {
  GameObject* loose = scene.CreateObject("Loose");
  MakeImageBox("LooseImage", loose, 0, 0, 100, 100);
  EXPECT_EQ(HitName({50, 50}), "(none)");
  GameObject* canvas = MakeCanvas();
  MakeImageBox("InCanvas", canvas, 0, 0, 100, 100);
  EXPECT_EQ(HitName({50, 50}), "InCanvas");
  canvas->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(HitName({50, 50}), "(none)");
}

TEST_F(UiRaycast, RectsFollowTheCanvasScale) {
  display.SetSize(1920, 1080);  // canvas at x 656.25, scale 0.5625
  GameObject* canvas = MakeCanvas();
  MakeImageBox("Box", canvas, 0, 0, 100, 100);  // {656.25, 0, 56.25, 56.25}
  EXPECT_EQ(HitName({660, 10}), "Box");
  // The box ends at 656.25 + 56.25 = 712.5. Unscaled it would reach 756.25 and take this point.
  EXPECT_EQ(HitName({720, 10}), "(none)");
  EXPECT_EQ(HitName({650, 10}), "(none)");
}

}  // namespace
