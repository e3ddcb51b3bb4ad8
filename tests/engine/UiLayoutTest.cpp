#include <gtest/gtest.h>

#include <ostream>

#include "UiTestSupport.h"

using namespace engine;

namespace engine {
// So a failed comparison prints the rects, not their bytes.
inline void PrintTo(const Rect& rect, std::ostream* out) {
  *out << "{" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << "}";
}
}  // namespace engine

namespace {

struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect expected;
};

// Inside a parent at {100, 200, 400, 300} on a canvas shown 1:1.
const AnchorCase kAnchorCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {250, 325, 100, 50}},
    {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {10, 20}, {110, 220, 30, 40}},
    {"bottom-right corner", {1, 1}, {1, 1}, {1, 1}, {30, 40}, {-10, -20}, {460, 440, 30, 40}},
    {"stretched to fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 400, 300}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {110, 220, 380, 260}},
    {"top bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {0, 5}, {100, 205, 400, 60}},
    {"pivot at its top-right", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {50, 50}, {0, 0}, {250, 350, 50, 50}},
    {"left column, half height", {0, 0.25f}, {0, 0.75f}, {0, 0.5f}, {80, 0}, {0, 0}, {100, 275, 80, 150}},
};

class UiLayout : public ui_test::UiScene {};

TEST_F(UiLayout, AnchorsPivotSizeAndPositionPlaceTheRectInItsParent) {
  GameObject* canvas = MakeCanvas();
  GameObject* parent = MakeBox("Parent", canvas, 100, 200, 400, 300);
  for (const AnchorCase& entry : kAnchorCases) {
    SCOPED_TRACE(entry.name);
    GameObject* child = scene.CreateObject(entry.name, &parent->transform());
    auto* rect = child->AddComponent<RectTransform>();
    rect->anchorMin = entry.anchorMin;
    rect->anchorMax = entry.anchorMax;
    rect->pivot = entry.pivot;
    rect->sizeDelta = entry.sizeDelta;
    rect->anchoredPosition = entry.anchoredPosition;
    EXPECT_EQ(rect->ScreenRect(), entry.expected);
  }
}

TEST_F(UiLayout, CanvasFitsTheReferenceIntoALandscapeScreenWithBarsLeftAndRight) {
  display.SetSize(1920, 1080);
  GameObject* canvas = MakeCanvas();
  const auto* root = canvas->GetComponent<Canvas>();
  EXPECT_FLOAT_EQ(root->ScaleFactor(), 0.5625f);  // 1080 / 1920: the height decides
  EXPECT_EQ(root->ScreenRect(), (Rect{656.25f, 0, 607.5f, 1080}));
  // Sizes and offsets are reference units, scaled with the canvas.
  GameObject* box = MakeBox("Box", canvas, 100, 200, 400, 800);
  EXPECT_EQ(RectTransform::ScreenRectOf(*box), (Rect{712.5f, 112.5f, 225, 450}));
}

TEST_F(UiLayout, CanvasOnATallScreenKeepsItsWidthAndCentresVertically) {
  display.SetSize(1080, 2400);
  GameObject* canvas = MakeCanvas();
  const auto* root = canvas->GetComponent<Canvas>();
  EXPECT_FLOAT_EQ(root->ScaleFactor(), 1.0f);
  EXPECT_EQ(root->ScreenRect(), (Rect{0, 240, 1080, 1920}));
  GameObject* box = MakeBox("Box", canvas, 0, 0, 10, 10);
  EXPECT_EQ(RectTransform::ScreenRectOf(*box), (Rect{0, 240, 10, 10}));
}

TEST_F(UiLayout, CanvasScalesDownOnASmallPhone) {
  display.SetSize(540, 960);
  GameObject* canvas = MakeCanvas();
  EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->ScaleFactor(), 0.5f);
  GameObject* box = MakeBox("Box", canvas, 100, 100, 200, 50);
  EXPECT_EQ(RectTransform::ScreenRectOf(*box), (Rect{50, 50, 100, 25}));
}

TEST_F(UiLayout, ObjectsWithoutARectTransformFillTheirParent) {
  GameObject* canvas = MakeCanvas();
  GameObject* panel = MakeBox("Panel", canvas, 100, 200, 400, 300);
  GameObject* group = scene.CreateObject("Group", &panel->transform());
  GameObject* inner = MakeBox("Inner", group, 10, 10, 20, 20);
  EXPECT_EQ(RectTransform::ScreenRectOf(*group), (Rect{100, 200, 400, 300}));
  EXPECT_EQ(RectTransform::ScreenRectOf(*inner), (Rect{110, 210, 20, 20}));
  EXPECT_EQ(RectTransform::ScreenRectOf(*canvas), (Rect{0, 0, 1080, 1920}));
}

TEST_F(UiLayout, NestedRectsFollowTheirParentsAndANestedCanvasSharesTheOuterScale) {
  display.SetSize(540, 960);
  GameObject* canvas = MakeCanvas();
  GameObject* panel = MakeBox("Panel", canvas, 200, 400, 600, 600);
  GameObject* inner = MakeBox("Inner", panel, 0, 0, 100, 100);
  inner->AddComponent<Canvas>()->referenceResolution = {10, 10};  // ignored: it is not a root
  GameObject* leaf = MakeBox("Leaf", inner, 50, 50, 20, 20);
  EXPECT_EQ(Canvas::RootOf(*leaf), canvas->GetComponent<Canvas>());
  EXPECT_FALSE(inner->GetComponent<Canvas>()->isRoot());
  EXPECT_EQ(RectTransform::ScreenRectOf(*inner), (Rect{100, 200, 50, 50}));
  EXPECT_EQ(RectTransform::ScreenRectOf(*leaf), (Rect{125, 225, 10, 10}));
  // Moving the parent moves the whole branch.
  panel->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
  EXPECT_EQ(RectTransform::ScreenRectOf(*leaf), (Rect{25, 25, 10, 10}));
}

TEST_F(UiLayout, OutsideEveryCanvasTheChainStartsFromTheWholeScreen) {
  display.SetSize(800, 600);
  GameObject* loose = scene.CreateObject("Loose");
  GameObject* box = MakeBox("Box", loose, 10, 20, 30, 40);
  EXPECT_EQ(Canvas::RootOf(*box), nullptr);
  EXPECT_EQ(RectTransform::ScreenRectOf(*loose), (Rect{0, 0, 800, 600}));
  EXPECT_EQ(RectTransform::ScreenRectOf(*box), (Rect{10, 20, 30, 40}));
}

}  // namespace
