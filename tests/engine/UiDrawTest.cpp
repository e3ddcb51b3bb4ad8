// The UI part of a frame: which graphics give quads, in which order, where, in what colour,
// through canvas groups, fills, sprite-sheet frames, Transform scale and turns, and labels'
// glyphs. Small scenes on a 1080 x 1920 display, where a reference unit is a pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/AssetStore.h"
#include "engine/base/Log.h"
#include "engine/render/FrameExtractor.h"
#include "engine/text/Font.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/UiTestSupport.h"

using namespace engine;

namespace {

// Climbs two levels from the fixtures directory and takes the assets directory there, so fixtures
// at root/tests/fixtures lead to root/assets. A trailing slash in the macro would use up one of
// the two steps, since parent_path first strips only the slash.
const std::filesystem::path kUiShippedAssets = std::filesystem::path(SJ_TEST_FIXTURES).parent_path().parent_path() / "assets";

// Gives each test a scene with one canvas, plus an extractor and a frame that live as long as the
// test. A test changes the scene, calls Draw, then reads the result through ElementOf and QuadOf,
// which look at the last extracted frame and do not extract again. Order is the exception: it
// draws for itself.
class UiDrawTest : public ui_test::UiScene {
 protected:
  // The base goes first because the canvas is built with its helper. Log settings are static and
  // outlive a test, so the history is cleared here and echo is turned back on in TearDown.
  void SetUp() override {
    UiScene::SetUp();
    Log::SetEcho(false);
    Log::ClearHistory();
    canvas_ = MakeCanvas();
  }
  void TearDown() override {
    UiScene::TearDown();
    Log::SetEcho(true);
  }

  // Extracts into the same frame each time, so pointers and references into its elements and quads
  // must not be kept across a second call. The extractor is also the same one, which lets a test
  // compare what it keeps from one frame to the next, such as the font's atlas.
  const UiDrawList& Draw() {
    extractor_.Extract(scene, display, frame_);
    return frame_.ui;
  }
  // The objects with quads, bottom first.
  std::vector<std::string> Order() {
    // One name per element, not per quad, so a label of several glyphs appears once.
    std::vector<std::string> names;
    for (const UiElement& element : Draw().elements) names.push_back(element.object->name());
    return names;
  }
  // Gives null when the object has no element in the last frame. The pointer goes into frame_ and
  // holds only until the next Draw or Order.
  const UiElement* ElementOf(const GameObject* object) const {
    for (const UiElement& element : frame_.ui.elements) {
      if (element.object == object) return &element;
    }
    return nullptr;
  }
  // The index counts from the element's own first quad, while the quads of all elements share one
  // list. So index 0 of an element whose firstQuad is 5 is quad 5 of the frame.
  const UiQuad& QuadOf(const GameObject* object, int index = 0) const {
    const UiElement* element = ElementOf(object);
    EXPECT_NE(element, nullptr) << object->name() << " drew nothing";
    return frame_.ui.quads.at(static_cast<std::size_t>(element->firstQuad + index));
  }
  Image* ImageOn(GameObject* object) { return object->GetComponent<Image>(); }

  GameObject* canvas_ = nullptr;
  FrameExtractor extractor_;
  RenderFrame frame_;
};

// Corners go top-left, top-right, bottom-right, bottom-left of the unturned rect, with y down. A
// turned quad keeps that order, so corner 0 is still the element's own top-left wherever it lands.
void ExpectCorners(const UiQuad& quad, std::array<Vec2, 4> expected, const std::string& what) {
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(quad.corners[i].x, expected[i].x, 1e-3f) << what << " corner " << i;
    EXPECT_NEAR(quad.corners[i].y, expected[i].y, 1e-3f) << what << " corner " << i;
  }
}

TEST_F(UiDrawTest, GraphicsDrawInHierarchyOrderParentsUnderTheirChildren) {
  GameObject* panel = MakeImageBox("Panel", canvas_, 100, 100, 800, 800);
  MakeImageBox("Title", panel, 10, 10, 300, 80);
  GameObject* list = MakeBox("List", panel, 0, 200, 800, 400);  // no graphic of its own
  MakeImageBox("First", list, 0, 0, 100, 100);
  MakeImageBox("Second", list, 0, 120, 100, 100);
  MakeImageBox("PopUp", canvas_, 200, 300, 600, 400);
  // A canvas made later draws over the whole of an earlier one, so Curtain comes last in both
  // checks.
  GameObject* second = MakeCanvas("Overlay");
  MakeImageBox("Curtain", second, 0, 0, 1080, 1920);
  // A parent comes before its children and a whole branch before the next sibling. List has no
  // name here, yet its children keep their place between Title and PopUp.
  EXPECT_EQ(Order(), (std::vector<std::string>{"Panel", "Title", "First", "Second", "PopUp", "Curtain"}));
  // Moving a sibling to the end puts it on top.
  panel->transform().SetAsLastSibling();
  // The panel takes its whole branch along, but only within its own canvas: Curtain stays on top.
  EXPECT_EQ(Order(), (std::vector<std::string>{"PopUp", "Panel", "Title", "First", "Second", "Curtain"}));
  // Quads follow their elements in the same order and name them.
  const UiDrawList& list2 = Draw();
  // The link is checked both ways: an element gives its quads as a run from firstQuad, and each
  // quad in that run holds the index of its element.
  for (std::size_t e = 0; e < list2.elements.size(); ++e) {
    const UiElement& element = list2.elements[e];
    for (int q = element.firstQuad; q < element.firstQuad + element.quadCount; ++q) {
      EXPECT_EQ(list2.quads[static_cast<std::size_t>(q)].element, static_cast<int>(e));
    }
  }
}

TEST_F(UiDrawTest, AnImageIsAQuadOverItsRectInItsColour) {
  GameObject* box = MakeImageBox("Box", canvas_, 100, 200, 300, 150);
  ImageOn(box)->color = {0.2f, 0.4f, 0.6f, 0.8f};
  Draw();
  const UiQuad& quad = QuadOf(box);
  // The far edges are 100 + 300 = 400 and 200 + 150 = 350.
  ExpectCorners(quad, {Vec2{100, 200}, Vec2{400, 200}, Vec2{400, 350}, Vec2{100, 350}}, "box");
  EXPECT_EQ(quad.color, (Color{0.2f, 0.4f, 0.6f, 0.8f}));
  EXPECT_EQ(quad.texture.sprite, nullptr);  // a plain colour
  EXPECT_EQ(quad.kind, UiQuadKind::Sprite);
  EXPECT_EQ(ElementOf(box)->rect, (Rect{100, 200, 300, 150}));
  // On a display half the size, the canvas scales everything by a half.
  display.SetSize(540, 960);
  Draw();
  ExpectCorners(QuadOf(box), {Vec2{50, 100}, Vec2{200, 100}, Vec2{200, 175}, Vec2{50, 175}}, "half size");
  EXPECT_EQ(frame_.width, 540);
}

TEST_F(UiDrawTest, WhatIsNotShownGivesNoQuad) {
  MakeImageBox("Shown", canvas_, 0, 0, 100, 100);
  // An inactive object and, on the next line, an active object with a disabled Image are separate
  // ways to be hidden.
  MakeImageBox("Hidden", canvas_, 0, 0, 100, 100)->SetActive(false);
  ImageOn(MakeImageBox("Off", canvas_, 0, 0, 100, 100))->SetEnabled(false);
  MakeBlocker(canvas_);  // clear: it takes presses but shows nothing
  // A rect without width has no area, so it gives no element even though its image is active and
  // coloured.
  MakeImageBox("Flat", canvas_, 0, 0, 0, 100);
  // This image is enabled but has no canvas above it.
  GameObject* outside = scene.CreateObject("NoCanvas");
  outside->AddComponent<Image>();
  GameObject* offCanvas = MakeCanvas("OffCanvas");
  // Only the Canvas component is off. The object stays active, and its child must still not be
  // drawn.
  offCanvas->GetComponent<Canvas>()->SetEnabled(false);
  MakeImageBox("UnderOffCanvas", offCanvas, 0, 0, 100, 100);
  EXPECT_EQ(Order(), std::vector<std::string>{"Shown"});
}

TEST_F(UiDrawTest, CanvasGroupAlphaReachesEveryQuadBelow) {
  GameObject* screen = MakeImageBox("Screen", canvas_, 0, 0, 1080, 1920);
  auto* outer = screen->AddComponent<CanvasGroup>();
  outer->alpha = 0.5f;
  GameObject* panel = MakeImageBox("Panel", screen, 100, 100, 500, 500);
  ImageOn(panel)->color = {1, 1, 1, 0.8f};
  auto* inner = panel->AddComponent<CanvasGroup>();
  inner->alpha = 0.5f;
  GameObject* button = MakeImageBox("Button", panel, 10, 10, 100, 100);
  Draw();
  EXPECT_FLOAT_EQ(QuadOf(screen).color.a, 0.5f);
  // The image's own 0.8 times both groups: 0.8 x 0.5 x 0.5 = 0.2.
  EXPECT_FLOAT_EQ(QuadOf(panel).color.a, 0.8f * 0.25f);
  // Only group alphas pass down. The panel's image alpha of 0.8 does not touch the button, which
  // gets 0.5 x 0.5.
  EXPECT_FLOAT_EQ(QuadOf(button).color.a, 0.25f);
  // A disabled group counts for nothing; one at zero hides its whole branch.
  inner->SetEnabled(false);
  Draw();
  EXPECT_FLOAT_EQ(QuadOf(button).color.a, 0.5f);
  outer->alpha = 0;
  EXPECT_TRUE(Order().empty());
  outer->alpha = 2;  // out of range reads as fully opaque
  // The inner group is still disabled, so the outer one alone decides the button's alpha.
  Draw();
  EXPECT_FLOAT_EQ(QuadOf(button).color.a, 1.0f);
}

TEST_F(UiDrawTest, FilledImagesShowTheirShareOfThePicture) {
  // The sprite has a size but no pixels, which is enough here: only uvs and the texture's identity
  // are compared.
  auto sprite = std::make_shared<Sprite>(4, 4, std::vector<std::uint8_t>{});
  GameObject* bar = MakeImageBox("Bar", canvas_, 100, 100, 400, 200);
  Image* image = ImageOn(bar);
  image->sprite = sprite;
  image->type = ImageType::Filled;
  struct Case {
    FillMethod method;
    float amount;
    std::array<Vec2, 4> corners;
    std::array<Vec2, 4> uvs;
  };
  // Horizontal keeps the left share: a quarter of 400 ends at x 200, with u from 0 to 0.25.
  // Vertical keeps the bottom share: a quarter of 200 is 50, so y starts at 250 and v at 0.75. The
  // picture is cut, not squeezed. A full radial fill is one plain quad, not a fan.
  const std::vector<Case> cases = {
      {FillMethod::Horizontal, 0.25f, {Vec2{100, 100}, Vec2{200, 100}, Vec2{200, 300}, Vec2{100, 300}},
       {Vec2{0, 0}, Vec2{0.25f, 0}, Vec2{0.25f, 1}, Vec2{0, 1}}},
      {FillMethod::Vertical, 0.25f, {Vec2{100, 250}, Vec2{500, 250}, Vec2{500, 300}, Vec2{100, 300}},
       {Vec2{0, 0.75f}, Vec2{1, 0.75f}, Vec2{1, 1}, Vec2{0, 1}}},
      {FillMethod::Radial360, 1.0f, {Vec2{100, 100}, Vec2{500, 100}, Vec2{500, 300}, Vec2{100, 300}},
       {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}},
  };
  for (const Case& c : cases) {
    image->fillMethod = c.method;
    image->SetFillAmount(c.amount);
    Draw();
    ASSERT_EQ(ElementOf(bar)->quadCount, 1);
    const UiQuad& quad = QuadOf(bar);
    ExpectCorners(quad, c.corners, "fill " + std::to_string(static_cast<int>(c.method)));
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(glm::distance(quad.uvs[i], c.uvs[i]), 0, 1e-5f);
    EXPECT_EQ(quad.texture.sprite, sprite.get());
    EXPECT_EQ(quad.texture.id, sprite->id());
  }
  image->fillMethod = FillMethod::Horizontal;
  // With nothing filled the element itself is left out, not kept with zero quads.
  image->SetFillAmount(0);
  EXPECT_TRUE(Order().empty());
}

TEST_F(UiDrawTest, ARadialFillIsAFanOfWedgesClockwiseFromTheTop) {
  GameObject* timer = MakeImageBox("Timer", canvas_, 0, 0, 200, 200);
  Image* image = ImageOn(timer);
  image->type = ImageType::Filled;
  image->fillMethod = FillMethod::Radial360;
  struct Case {
    float amount;
    int wedges;
    Vec2 lastEdge;  // where the fill's moving edge meets the rect
  };
  // The fan breaks at each corner of the square it passes, at 45, 135, 225 and 315 degrees, so
  // that its outer edge follows the rect. Half a turn gives wedges ending at 45, 135 and 180
  // degrees, which makes three; 324 degrees passes all four corners and makes five.
  const std::vector<Case> cases = {
      {0.125f, 1, {200, 0}},    // 45°: the top-right corner
      {0.25f, 2, {200, 100}},   // 90°: the middle of the right side
      {0.5f, 3, {100, 200}},    // 180°: the middle of the bottom
      {0.75f, 4, {0, 100}},     // 270°: the middle of the left side
      {0.9f, 5, {0, 0}},        // 324°: past the top-left corner, on the top
  };
  for (const Case& c : cases) {
    image->SetFillAmount(c.amount);
    Draw();
    const UiElement* element = ElementOf(timer);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->quadCount, c.wedges) << c.amount;
    double area = 0;
    for (int q = 0; q < element->quadCount; ++q) {
      const UiQuad& wedge = frame_.ui.quads[static_cast<std::size_t>(element->firstQuad + q)];
      EXPECT_EQ(wedge.corners[0], Vec2(100, 100)) << "fanned from the centre";
      // A wedge is still stored as a four-cornered quad, so its last corner is doubled.
      EXPECT_EQ(wedge.corners[2], wedge.corners[3]) << "a triangle";
      const Vec2 a = wedge.corners[1] - wedge.corners[0];
      const Vec2 b = wedge.corners[2] - wedge.corners[0];
      // Half the cross product is the signed area, positive for clockwise with y down. The first
      // wedge has a = (0, -100) and b = (100, -100), which gives 5000, an eighth of 40000. A wedge
      // wound the other way would be subtracted and spoil the sum.
      area += 0.5 * static_cast<double>(a.x * b.y - a.y * b.x);
    }
    // Clockwise on screen (y down), and the swept area is the share of the square.
    EXPECT_NEAR(area, c.amount * 200 * 200, c.amount == 0.9f ? 2000 : 1) << c.amount;
    const UiQuad& last = frame_.ui.quads[static_cast<std::size_t>(element->firstQuad + element->quadCount - 1)];
    // Equal angles cut equal areas of a square only at multiples of 45 degrees. At 324 degrees the
    // edge meets the top near x = 27, leaving about 3633 unfilled, so the area is about 36367
    // against 36000. Hence the wider area tolerance, and a check of the side instead of an exact
    // point.
    if (c.amount != 0.9f) {
      EXPECT_NEAR(glm::distance(last.corners[2], c.lastEdge), 0, 1e-3f) << c.amount;
    } else {
      EXPECT_NEAR(last.corners[2].y, 0, 1e-3f);
      EXPECT_LT(last.corners[2].x, 100);
    }
  }
}

TEST_F(UiDrawTest, ASheetFrameIsCutFromItsSheet) {
  // Frame b starts at (32, 16) in a 64 x 32 sheet and is 32 x 16, so its uvs run from (0.5, 0.5)
  // to (1, 1).
  auto sheet = std::make_shared<SpriteSheet>(Sprite(64, 32, {}), std::vector<SpriteFrame>{{"a", 0, 0, 16, 16}, {"b", 32, 16, 32, 16}});
  GameObject* icon = MakeImageBox("Icon", canvas_, 0, 0, 100, 50);
  Image* image = ImageOn(icon);
  image->sheet = sheet;
  image->frame = 1;
  Draw();
  const UiQuad& quad = QuadOf(icon);
  // The texture is the whole sheet; the frame shows only in the uvs.
  EXPECT_EQ(quad.texture.sprite, sheet.get());
  EXPECT_EQ(quad.uvs[0], Vec2(0.5f, 0.5f));
  EXPECT_EQ(quad.uvs[2], Vec2(1.0f, 1.0f));
  // A frame the sheet does not have shows nothing rather than a plain block.
  image->frame = 7;
  EXPECT_TRUE(Order().empty());
}

TEST_F(UiDrawTest, TransformScaleAndTurnsPlaceAnElementAndItsChildrenAboutItsPivot) {
  GameObject* panel = MakeImageBox("Panel", canvas_, 100, 100, 400, 200);
  panel->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  // The position places the pivot, so moving the pivot to the centre needs a new position to keep
  // the rect at 100 to 500 by 100 to 300.
  panel->GetComponent<RectTransform>()->anchoredPosition = {300, 200};  // centred on (300, 200)
  GameObject* badge = MakeImageBox("Badge", panel, 0, 0, 100, 100);   // the panel's top-left corner
  panel->transform().SetLocalScale({0.5f, 0.5f, 1});
  Draw();
  // Halved about (300, 200), the half extents of 200 and 100 become 100 and 50.
  ExpectCorners(QuadOf(panel), {Vec2{200, 150}, Vec2{400, 150}, Vec2{400, 250}, Vec2{200, 250}}, "scaled panel");
  // The badge shrinks to 50 a side and stays on the panel's corner, because the panel's scale
  // works about the panel's pivot for its children too.
  ExpectCorners(QuadOf(badge), {Vec2{200, 150}, Vec2{250, 150}, Vec2{250, 200}, Vec2{200, 200}}, "its badge");
  EXPECT_EQ(ElementOf(panel)->rect, (Rect{200, 150, 200, 100}));
  // A quarter turn about z, anticlockwise on screen: the top-left corner goes to the bottom-left.
  panel->transform().SetLocalScale({1, 1, 1});
  panel->transform().SetLocalEulerAngles({0, 0, 90});
  Draw();
  const UiQuad& turned = QuadOf(panel);
  // The top-left corner lies at (-200, -100) from the pivot. The turn takes (x, y) to (y, -x), so
  // it goes to (-100, 200), which is (200, 400) on the display.
  ExpectCorners(turned, {Vec2{200, 400}, Vec2{200, 0}, Vec2{400, 0}, Vec2{400, 400}}, "turned panel");
  // The element's rect is the upright box round the turned corners, so width and height change
  // places.
  EXPECT_NEAR(ElementOf(panel)->rect.width, 200, 1e-3f);
  EXPECT_NEAR(ElementOf(panel)->rect.height, 400, 1e-3f);
  // Scaled to nothing, it and its children are not drawn.
  panel->transform().SetLocalEulerAngles({0, 0, 0});
  panel->transform().SetLocalScale({0, 0, 0});
  EXPECT_TRUE(Order().empty());
}

// Adds an asset store on the shipped assets, made the main one, so that labels find the default
// font.
class UiTextDrawTest : public UiDrawTest {
 protected:
  void SetUp() override {
    UiDrawTest::SetUp();
    store_ = std::make_unique<AssetStore>(kUiShippedAssets);
    AssetStore::SetMain(store_.get());
  }
  void TearDown() override {
    // The main store is a raw pointer to store_, so it is unset before the fixture destroys the
    // store.
    AssetStore::SetMain(nullptr);
    UiDrawTest::TearDown();
  }
  Text* MakeLabel(const std::string& name, GameObject* parent, float x, float y, float width, float height,
                  const std::string& text, float size) {
    GameObject* box = MakeBox(name, parent, x, y, width, height);
    auto* label = box->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = size;
    return label;
  }
  // How far a glyph quad may reach past its letter's ink: the distance field's margin, and a
  // pixel of the atlas that its box is rounded out to.
  static float Margin(float pixelsPerEm) {
    // Atlas pixels divided by atlas pixels per em give ems, and the font size turns those into
    // display pixels.
    return static_cast<float>(GlyphAtlas::kSpread + 1) / static_cast<float>(GlyphAtlas::kEmPixels) * pixelsPerEm;
  }

  std::unique_ptr<AssetStore> store_;
};

TEST_F(UiTextDrawTest, ALabelDrawsGlyphQuadsInsideItsRectInItsColour) {
  Text* label = MakeLabel("Title", canvas_, 100, 100, 600, 120, "Leave the game?", 62);
  label->color = {0.2f, 0.3f, 0.4f, 1};
  Draw();
  const UiElement* element = ElementOf(&label->gameObject());
  ASSERT_NE(element, nullptr);
  EXPECT_TRUE(element->isText);
  // Leave, the, game and the question mark make 5 + 3 + 4 + 1.
  EXPECT_EQ(element->quadCount, 13);  // the letters and the mark, not the spaces
  Font* font = extractor_.ui().DefaultFont();
  ASSERT_NE(font, nullptr);
  for (int q = 0; q < element->quadCount; ++q) {
    const UiQuad& glyph = frame_.ui.quads[static_cast<std::size_t>(element->firstQuad + q)];
    EXPECT_EQ(glyph.kind, UiQuadKind::Glyph);
    EXPECT_EQ(glyph.texture.sprite, &font->atlas().sprite());
    EXPECT_EQ(glyph.color, label->color);
    const float margin = Margin(62);
    // The margin is given back before comparing, since the quad's clear border may cross the
    // rect's edge while the ink may not.
    EXPECT_GE(glyph.corners[0].x + margin, 100.0f) << q;
    EXPECT_LE(glyph.corners[2].x - margin, 700.0f) << q;
    EXPECT_GE(glyph.corners[0].y + margin, 100.0f) << q;
    EXPECT_LE(glyph.corners[2].y - margin, 220.0f) << q;
    // Its uvs cut its own letter from the atlas.
    EXPECT_LT(glyph.uvs[0].x, glyph.uvs[2].x);
    EXPECT_LT(glyph.uvs[0].y, glyph.uvs[2].y);
  }
  // Centred: as much room on the left of the first letter as on the right of the last.
  const float left = frame_.ui.quads[static_cast<std::size_t>(element->firstQuad)].corners[0].x - 100;
  const float right = 700 - frame_.ui.quads[static_cast<std::size_t>(element->firstQuad + element->quadCount - 1)].corners[2].x;
  // The tolerance is loose because quad edges include the space round each letter's ink, which
  // differs between the first letter and the last.
  EXPECT_NEAR(left, right, 10);
}

TEST_F(UiTextDrawTest, AFadingLabelKeepsItsLayoutAndItsAtlasTurnsOverOnlyForNewLetters) {
  Text* label = MakeLabel("Score", canvas_, 0, 0, 400, 100, "1234", 50);
  auto* group = label->gameObject().AddComponent<CanvasGroup>();
  Draw();
  Font* font = extractor_.ui().DefaultFont();
  // Taken after the first Draw, when the four digits are already in the atlas, so later counts
  // show only what was added.
  const int made = font->imagesMade();
  const std::uint64_t revision = QuadOf(&label->gameObject()).texture.revision;
  // Copied, not referenced, because the next Draw rewrites the frame.
  const std::array<Vec2, 4> corners = QuadOf(&label->gameObject()).corners;
  group->alpha = 0.25f;
  label->color = {1, 0, 0, 0.5f};
  Draw();
  // The label's 0.5 times the group's 0.25.
  EXPECT_FLOAT_EQ(QuadOf(&label->gameObject()).color.a, 0.125f);
  EXPECT_EQ(QuadOf(&label->gameObject()).color.r, 1);
  EXPECT_EQ(QuadOf(&label->gameObject()).corners, corners);
  EXPECT_EQ(font->imagesMade(), made);
  EXPECT_EQ(QuadOf(&label->gameObject()).texture.revision, revision);  // no new letters, no new pixels
  // The same digits in another order need a new layout but no new glyph images.
  label->SetText("4321");
  Draw();
  EXPECT_EQ(font->imagesMade(), made);
  label->SetText("5678");
  Draw();
  // Each of the four digits is new to the atlas, and its changed pixels must show as a new
  // revision.
  EXPECT_EQ(font->imagesMade(), made + 4);
  EXPECT_NE(QuadOf(&label->gameObject()).texture.revision, revision);
}

TEST_F(UiTextDrawTest, InlineSpritesDrawFromTheLabelsSheetUntinted) {
  auto sheet = std::make_shared<SpriteSheet>(Sprite(64, 64, {}), std::vector<SpriteFrame>{{"coin", 0, 0, 64, 64}});
  Text* label = MakeLabel("Reward", canvas_, 0, 0, 600, 100, "<sprite=0> 300", 76);
  label->spriteSheet = sheet;
  label->color = {0.1f, 0.2f, 0.3f, 0.5f};
  Draw();
  const UiElement* element = ElementOf(&label->gameObject());
  ASSERT_NE(element, nullptr);
  // The coin and three digits; the space gives no quad.
  ASSERT_EQ(element->quadCount, 4);
  const UiQuad& coin = frame_.ui.quads[static_cast<std::size_t>(element->firstQuad)];
  EXPECT_EQ(coin.kind, UiQuadKind::Sprite);
  EXPECT_EQ(coin.texture.sprite, sheet.get());
  // The sprite keeps its own colours but takes the label's alpha, so it fades along with the text.
  EXPECT_EQ(coin.color, (Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(coin.uvs[0], Vec2(0, 0));
  EXPECT_EQ(coin.uvs[2], Vec2(1, 1));
  for (int q = 1; q < 4; ++q) EXPECT_EQ(frame_.ui.quads[static_cast<std::size_t>(element->firstQuad + q)].kind, UiQuadKind::Glyph);
}

TEST_F(UiTextDrawTest, HiddenOrEmptyLabelsDrawNothing) {
  MakeLabel("Shown", canvas_, 0, 0, 400, 100, "Play", 50);
  MakeLabel("Hidden", canvas_, 0, 0, 400, 100, "Play", 50)->gameObject().SetActive(false);
  MakeLabel("Off", canvas_, 0, 0, 400, 100, "Play", 50)->SetEnabled(false);
  MakeLabel("Empty", canvas_, 0, 0, 400, 100, "", 50);
  // A clear colour hides a label just as it hides an image, though its letters are there.
  MakeLabel("Clear", canvas_, 0, 0, 400, 100, "Play", 50)->color = Color::Clear();
  EXPECT_EQ(Order(), std::vector<std::string>{"Shown"});
}

// Uses no fixture, since the fixture's store would supply a font. It therefore sets the main
// store, the main display and log echo itself and puts them back at the end.
TEST(UiTextWithoutFont, ContentWithoutADefaultFontDrawsLabelsAsNothingAndSaysSoOnce) {
  Log::SetEcho(false);
  Log::ClearHistory();
  AssetStore empty(std::filesystem::temp_directory_path() / "sj-test-no-fonts");
  AssetStore::SetMain(&empty);
  Display display;
  Display::SetMain(&display);
  Scene scene;
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<Text>()->SetText("Play");
  FrameExtractor extractor;
  RenderFrame frame;
  extractor.Extract(scene, display, frame);
  // The second extraction is what tests the once: a message per frame would be counted twice.
  extractor.Extract(scene, display, frame);
  EXPECT_TRUE(frame.ui.quads.empty());
  int told = 0;
  for (const LogMessage& message : Log::History()) {
    if (message.text.find("No font at Fonts/Default") != std::string::npos) ++told;
    // This holds for every message in the history, so a warning or error about anything else fails
    // the test too.
    EXPECT_EQ(message.level, LogLevel::Info) << message.text;
  }
  EXPECT_EQ(told, 1);
  // Both main pointers refer to locals of this test and must be unset before those go out of
  // scope.
  AssetStore::SetMain(nullptr);
  Display::SetMain(nullptr);
  Log::SetEcho(true);
}

}  // namespace
