/*
 * Checks how anchors, pivots and sizes given in reference units become pixel rects on the screen.
 * The tests pick a display size or keep the fixture's default, build a small hierarchy with the
 * fixture's helpers and compare screen rects with values worked out by hand. A root canvas
 * supplies scale and origin, and each rect below it is derived from its parent's rect. Rects are
 * read straight after a field changes, with no layout call in between, so a result has to reflect
 * the current fields.
 */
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

// One placement and the rect it must give. Size is the anchor span times the parent's size, plus
// sizeDelta. The pivot's spot is the same fraction of the way between the anchors, moved by
// anchoredPosition, and the rect is then laid out around that spot. y grows downwards, so anchor
// {0, 0} is the top-left corner.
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
    // Children pile up under the one parent from round to round, which leaves the results alone
    // because a rect depends on its parent and not on its siblings.
    GameObject* child = scene.CreateObject(entry.name, &parent->transform());
    auto* rect = child->AddComponent<RectTransform>();
    rect->anchorMin = entry.anchorMin;
    rect->anchorMax = entry.anchorMax;
    rect->pivot = entry.pivot;
    rect->sizeDelta = entry.sizeDelta;
    rect->anchoredPosition = entry.anchoredPosition;
    // For the left column the height is (0.75 - 0.25) * 300 + 0 = 150. The pivot's spot lies at
    // 200 + 150 = 350, and half the height above it gives y = 275.
    EXPECT_EQ(rect->ScreenRect(), entry.expected);
  }
}

// The scale is the smaller of 1920 / 1080 and 1080 / 1920, so the whole reference area stays
// visible.
TEST_F(UiLayout, CanvasFitsTheReferenceIntoALandscapeScreenWithBarsLeftAndRight) {
  display.SetSize(1920, 1080);
  GameObject* canvas = MakeCanvas();
  const auto* root = canvas->GetComponent<Canvas>();
  EXPECT_FLOAT_EQ(root->ScaleFactor(), 0.5625f);  // 1080 / 1920: the height decides
  // The width is 1080 * 0.5625 = 607.5, and the spare 1312.5 pixels are split evenly, 656.25 on
  // each side.
  EXPECT_EQ(root->ScreenRect(), (Rect{656.25f, 0, 607.5f, 1080}));
  // Sizes and offsets are reference units, scaled with the canvas.
  GameObject* box = MakeBox("Box", canvas, 100, 200, 400, 800);
  // x is the canvas's left edge plus the scaled offset: 656.25 + 100 * 0.5625 = 712.5.
  EXPECT_EQ(RectTransform::ScreenRectOf(*box), (Rect{712.5f, 112.5f, 225, 450}));
}

TEST_F(UiLayout, CanvasOnATallScreenKeepsItsWidthAndCentresVertically) {
  display.SetSize(1080, 2400);
  GameObject* canvas = MakeCanvas();
  const auto* root = canvas->GetComponent<Canvas>();
  EXPECT_FLOAT_EQ(root->ScaleFactor(), 1.0f);
  // The width ratio is 1 and the height ratio 1.25; the smaller wins, leaving 2400 - 1920 = 480
  // spare pixels, 240 of them above.
  EXPECT_EQ(root->ScreenRect(), (Rect{0, 240, 1080, 1920}));
  GameObject* box = MakeBox("Box", canvas, 0, 0, 10, 10);
  EXPECT_EQ(RectTransform::ScreenRectOf(*box), (Rect{0, 240, 10, 10}));
}

TEST_F(UiLayout, CanvasScalesDownOnASmallPhone) {
  display.SetSize(540, 960);
  GameObject* canvas = MakeCanvas();
  // Both ratios are 0.5 here, so there are no bars and offsets simply halve.
  EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->ScaleFactor(), 0.5f);
  GameObject* box = MakeBox("Box", canvas, 100, 100, 200, 50);
  EXPECT_EQ(RectTransform::ScreenRectOf(*box), (Rect{50, 50, 100, 25}));
}

// A screen size with the scale and the two pixel rects expected on a canvas that fills it.
struct FillCase {
  const char* name;
  int width, height;
  float scale;
  Rect topRight;   // a 100 x 50 box anchored to the canvas's top-right corner, 10 units in
  Rect stretched;  // a box stretched over the canvas with a 20-unit margin all round
};

// The width ratio, 768 / 1080, is about 0.71, so the height ratio of about 0.53 is the smaller
// one.
constexpr float kTablet = 1024.0f / 1920.0f;  // a 768 x 1024 tablet: the height decides

// On the 540 x 1260 phone the scale stays 0.5 and the canvas grows to 2520 units high. The corner
// box starts at 540 - (10 + 100) * 0.5 = 485, and the stretched one is 1260 - 40 * 0.5 = 1240
// pixels high.
const FillCase kFillCases[] = {
    {"the reference shape", 540, 960, 0.5f, {485, 5, 50, 25}, {10, 10, 520, 940}},
    {"a 9:21 phone", 540, 1260, 0.5f, {485, 5, 50, 25}, {10, 10, 520, 1240}},
    {"a 3:4 tablet", 768, 1024, kTablet, {768 - 110 * kTablet, 10 * kTablet, 100 * kTablet, 50 * kTablet},
     {20 * kTablet, 20 * kTablet, 768 - 40 * kTablet, 1024 - 40 * kTablet}},
};

TEST_F(UiLayout, ACanvasThatFillsTheScreenTakesTheSpareRoomAndKeepsTheReferenceScale) {
  for (const FillCase& entry : kFillCases) {
    SCOPED_TRACE(entry.name);
    display.SetSize(entry.width, entry.height);
    GameObject* canvas = MakeCanvas(entry.name);
    auto* root = canvas->GetComponent<Canvas>();
    // Filling changes the canvas's rect but not its scale: the spare room becomes extra units
    // instead of bars.
    root->fillScreen = true;
    EXPECT_FLOAT_EQ(root->ScaleFactor(), entry.scale);
    EXPECT_EQ(root->ScreenRect(), (Rect{0, 0, static_cast<float>(entry.width), static_cast<float>(entry.height)}));

    GameObject* corner = scene.CreateObject("Corner", &canvas->transform());
    auto* cornerRect = corner->AddComponent<RectTransform>();
    // With both anchors and the pivot on the top-right corner, the box keeps its distance from
    // that corner however wide the canvas becomes. A negative x offset moves it inwards.
    cornerRect->anchorMin = cornerRect->anchorMax = cornerRect->pivot = {1, 0};
    cornerRect->sizeDelta = {100, 50};
    cornerRect->anchoredPosition = {-10, 10};
    const Rect placed = RectTransform::ScreenRectOf(*corner);
    // A tolerance is needed because 1024 / 1920 has no exact float value.
    EXPECT_NEAR(placed.x, entry.topRight.x, 1e-3f);
    EXPECT_NEAR(placed.y, entry.topRight.y, 1e-3f);
    EXPECT_NEAR(placed.width, entry.topRight.width, 1e-3f);
    EXPECT_NEAR(placed.height, entry.topRight.height, 1e-3f);

    GameObject* cover = scene.CreateObject("Cover", &canvas->transform());
    auto* coverRect = cover->AddComponent<RectTransform>();
    coverRect->anchorMin = {0, 0};
    coverRect->anchorMax = {1, 1};
    // The size shrinks by 40 units in all. The pivot is left at its default, and the expected
    // margin of 20 on each side holds only if that is the centre.
    coverRect->sizeDelta = {-40, -40};
    const Rect covered = RectTransform::ScreenRectOf(*cover);
    EXPECT_NEAR(covered.x, entry.stretched.x, 1e-3f);
    EXPECT_NEAR(covered.y, entry.stretched.y, 1e-3f);
    EXPECT_NEAR(covered.width, entry.stretched.width, 1e-3f);
    EXPECT_NEAR(covered.height, entry.stretched.height, 1e-3f);
  }
}

TEST_F(UiLayout, ObjectsWithoutARectTransformFillTheirParent) {
  GameObject* canvas = MakeCanvas();
  GameObject* panel = MakeBox("Panel", canvas, 100, 200, 400, 300);
  GameObject* group = scene.CreateObject("Group", &panel->transform());
  GameObject* inner = MakeBox("Inner", group, 10, 10, 20, 20);
  EXPECT_EQ(RectTransform::ScreenRectOf(*group), (Rect{100, 200, 400, 300}));
  // The group passes the panel's rect on unchanged, so the inner offset of 10 counts from the
  // panel's corner: 100 + 10 and 200 + 10.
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
  // Offsets add up in units and scale once: (200 + 0 + 50) * 0.5 = 125. Had the nested canvas
  // applied a scale of its own, the leaf would land elsewhere.
  EXPECT_EQ(RectTransform::ScreenRectOf(*leaf), (Rect{125, 225, 10, 10}));
  // Moving the parent moves the whole branch.
  panel->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
  EXPECT_EQ(RectTransform::ScreenRectOf(*leaf), (Rect{25, 25, 10, 10}));
}

// With no canvas above there is no scaling either, so units are pixels.
TEST_F(UiLayout, OutsideEveryCanvasTheChainStartsFromTheWholeScreen) {
  display.SetSize(800, 600);
  GameObject* loose = scene.CreateObject("Loose");
  GameObject* box = MakeBox("Box", loose, 10, 20, 30, 40);
  EXPECT_EQ(Canvas::RootOf(*box), nullptr);
  EXPECT_EQ(RectTransform::ScreenRectOf(*loose), (Rect{0, 0, 800, 600}));
  EXPECT_EQ(RectTransform::ScreenRectOf(*box), (Rect{10, 20, 30, 40}));
}

}  // namespace
