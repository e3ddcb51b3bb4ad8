// Every screen of the shipped game laid out on phones from 9:16 to 9:21 and on a 3:4 tablet,
// read from the null backend's record of the drawn frame: each label's letters inside its
// rect and at least the smallest size of the type scale, no two readable labels on top of
// each other nor a label running into a control, nothing drawn past the screen's edges, every control clear of the edges by a
// safe margin, and the full-screen covers (loading screen, curtain, dim backdrops) covering
// the whole screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/headless/HeadlessApp.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/SceneFile.h"
#include "engine/base/Log.h"
#include "engine/render/Display.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/shop/BoardSkin.h"
#include "game/shop/UIShop.h"
#include "game/ui/UILoading.h"
#include "game/ui/UILose.h"
#include "game/ui/UIResult.h"
#include "game/ui/UIResultTime.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITransition.h"
#include "tests/engine/TestApp.h"
#include "tests/game/DrawnFrameSupport.h"
#include "tests/game/DrawnGame.h"

namespace {

struct Aspect {
  const char* name;
  int width, height;
};

const Aspect kAspects[] = {
    {"Phone9x16", 540, 960},
    {"Phone9x19", 540, 1140},
    {"Phone9x21", 540, 1260},
    {"Tablet3x4", 768, 1024},
};

// The smallest step of the type scale, in reference units: below it a caption is hard to read
// on a phone held at arm's length.
constexpr float kSmallestType = 36;
// How far every control keeps from the screen's edges, in reference units.
constexpr float kSafeMargin = 24;

bool Intersect(const engine::Rect& a, const engine::Rect& b, float slack) {
  return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
         b.y + slack < a.y + a.height;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer, float slack) {
  return inner.x + slack >= outer.x && inner.y + slack >= outer.y &&
         inner.x + inner.width - slack <= outer.x + outer.width && inner.y + inner.height - slack <= outer.y + outer.height;
}

class ScreenLayout : public testing::TestWithParam<Aspect>, protected DrawnGame {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartGame(std::string("layout-") + GetParam().name, GetParam().width, GetParam().height));
    font = engine::AssetStore::Main().Load<engine::Font>(engine::UiDrawListBuilder::kDefaultFontPath);
    ASSERT_NE(font, nullptr);
  }
  void TearDown() override { StopGame(); }

  engine::Rect ScreenArea() const {
    return {0, 0, static_cast<float>(frame().width), static_cast<float>(frame().height)};
  }
  float Scale() const {
    const engine::Canvas* canvas = ui()->canvas->gameObject().GetComponent<engine::Canvas>();
    return canvas->ScaleFactor();
  }
  // The box of everything an element draws.
  engine::Rect InkOf(const engine::UiElement& element) const {
    engine::Rect box{};
    for (int q = element.firstQuad; q < element.firstQuad + element.quadCount; ++q) {
      const engine::Rect ink = drawn_frame::InkOf(frame().ui.quads[static_cast<std::size_t>(q)]);
      if (ink.width <= 0 && ink.height <= 0) continue;
      if (box.width <= 0 && box.height <= 0) {
        box = ink;
        continue;
      }
      const float x1 = std::max(box.x + box.width, ink.x + ink.width), y1 = std::max(box.y + box.height, ink.y + ink.height);
      box.x = std::min(box.x, ink.x);
      box.y = std::min(box.y, ink.y);
      box.width = x1 - box.x;
      box.height = y1 - box.y;
    }
    return box;
  }
  // A label a player can read: no picture drawn after it, at least half opaque, covers it.
  bool Readable(std::size_t index, const engine::Rect& ink) const {
    const auto& elements = frame().ui.elements;
    for (std::size_t later = index + 1; later < elements.size(); ++later) {
      const engine::UiElement& cover = elements[later];
      if (cover.isText) continue;
      const engine::UiQuad& quad = frame().ui.quads[static_cast<std::size_t>(cover.firstQuad)];
      if (quad.color.a >= 0.5f && Inside(ink, cover.rect, 0)) {
        coveredBy_ = cover.object->path();
        return false;
      }
    }
    return true;
  }

  void ExpectLaidOutWell(const std::string& where) {
    const float slack = drawn_frame::kInkSlack;
    const engine::Rect screen = ScreenArea();
    const float scale = Scale();
    struct Label {
      std::string path;
      engine::Rect ink;
      const engine::GameObject* object;
    };
    std::vector<Label> readable;
    const auto& elements = frame().ui.elements;
    for (std::size_t e = 0; e < elements.size(); ++e) {
      const engine::UiElement& element = elements[e];
      const std::string path = element.object->path();
      const engine::Rect ink = InkOf(element);
      EXPECT_TRUE(Inside(ink, screen, slack)) << where << ": " << path << " runs off the screen";
      if (!element.isText) continue;
      const engine::Text* label = element.object->GetComponent<engine::Text>();
      ASSERT_NE(label, nullptr) << path;
      const std::string what = where + ": " + path + " (\"" + label->text() + "\")";
      for (int q = element.firstQuad; q < element.firstQuad + element.quadCount; ++q) {
        EXPECT_TRUE(Inside(drawn_frame::InkOf(frame().ui.quads[static_cast<std::size_t>(q)]), element.rect, slack))
            << what << ": letter " << (q - element.firstQuad) << " outside the label's rect";
      }
      const engine::Rect rect = label->ScreenRect();
      engine::TextLayouter layouter;
      const engine::TextLayout& layout = label->LayOut({rect.width / scale, rect.height / scale}, *font, layouter);
      EXPECT_GE(layout.fontSize, kSmallestType) << what << " is drawn too small to read";
      if (Readable(e, ink)) readable.push_back({path + " (\"" + label->text() + "\")", ink, element.object});
    }
    EXPECT_FALSE(readable.empty()) << where;
    for (std::size_t a = 0; a < readable.size(); ++a) {
      for (std::size_t b = a + 1; b < readable.size(); ++b) {
        EXPECT_FALSE(Intersect(readable[a].ink, readable[b].ink, slack))
            << where << ": " << readable[a].path << " and " << readable[b].path << " are drawn over each other";
      }
    }
    // Nor does a label run into a control it is not part of (a button under a title).
    for (std::size_t e = 0; e < elements.size(); ++e) {
      const engine::GameObject& control = *elements[e].object;
      if (!control.GetComponent<engine::Selectable>() || !Readable(e, elements[e].rect)) continue;
      for (const Label& label : readable) {
        if (label.object == &control || label.object->transform().IsChildOf(control.transform())) continue;
        EXPECT_FALSE(Intersect(label.ink, elements[e].rect, slack))
            << where << ": " << label.path << " runs into " << control.path();
      }
    }
    // Controls keep clear of the edges, where a phone's rounded corners and a thumb's grip are.
    const engine::Rect safe{kSafeMargin * scale, kSafeMargin * scale, screen.width - 2 * kSafeMargin * scale,
                            screen.height - 2 * kSafeMargin * scale};
    app->scene().ForEachObjectOfType<engine::Selectable>([&](const engine::Selectable* control) {
      const engine::UiElement* drawn = ElementOf(control->gameObject());
      if (!drawn) return;
      EXPECT_TRUE(Inside(drawn->rect, safe, slack)) << where << ": " << control->gameObject().path()
                                                    << " lies within the safe margin of the screen's edge";
    });
  }

  // A full-screen cover: its first picture is drawn over the whole screen, opaque enough to hide
  // what lies under it.
  void ExpectCoversTheScreen(const engine::GameObject& object, float leastAlpha, const std::string& where) {
    const engine::UiElement* element = ElementOf(object);
    ASSERT_NE(element, nullptr) << where << ": " << object.path() << " is not drawn";
    EXPECT_TRUE(Inside(ScreenArea(), element->rect, 0)) << where << ": " << object.path() << " leaves the screen's edge bare";
    EXPECT_GE(frame().ui.quads[static_cast<std::size_t>(element->firstQuad)].color.a, leastAlpha) << where;
  }

  // A rich-text label's inline pictures (the coin of "<sprite=28> 435") stand on the line its
  // letters stand on: the picture's foot where the letters' ink ends, to a pixel.
  void ExpectSpritesOnTheBaseline(const engine::Text& label, const std::string& where) {
    const engine::UiElement* element = ElementOf(label.gameObject());
    ASSERT_NE(element, nullptr) << where;
    float spriteFoot = -1, letterFoot = -1;
    for (int q = element->firstQuad; q < element->firstQuad + element->quadCount; ++q) {
      const engine::UiQuad& quad = frame().ui.quads[static_cast<std::size_t>(q)];
      const engine::Rect ink = drawn_frame::InkOf(quad);
      if (quad.kind == engine::UiQuadKind::Sprite) spriteFoot = std::max(spriteFoot, ink.y + ink.height);
      if (quad.kind == engine::UiQuadKind::Glyph) letterFoot = std::max(letterFoot, ink.y + ink.height);
    }
    ASSERT_GE(spriteFoot, 0) << where << ": no inline picture in \"" << label.text() << "\"";
    ASSERT_GE(letterFoot, 0) << where;
    EXPECT_NEAR(spriteFoot, letterFoot, 1.5f) << where << ": \"" << label.text() << "\"";
  }

  // What lies under a screen's dim stays apart from what the screen draws over it: a caption or
  // a button under the dim never peeks out from under a picture or caption above the dim (the
  // lose screen's balance half over the move panel's retry button), so nothing seems to overlap.
  // Only a picture that hides it whole, opaque, may lie over it.
  void ExpectNothingPeeksUnderTheDim(const engine::GameObject& dim, const std::string& where) {
    const auto& elements = frame().ui.elements;
    const engine::UiElement* backdrop = ElementOf(dim);
    ASSERT_NE(backdrop, nullptr) << where << ": " << dim.path() << " is not drawn";
    const std::size_t first = static_cast<std::size_t>(backdrop - elements.data());
    for (std::size_t under = 0; under < first; ++under) {
      const engine::GameObject& object = *elements[under].object;
      if (!elements[under].isText && !object.GetComponent<engine::Selectable>()) continue;
      const engine::Rect ink = InkOf(elements[under]);
      for (std::size_t over = first + 1; over < elements.size(); ++over) {
        const engine::UiElement& cover = elements[over];
        const float alpha = frame().ui.quads[static_cast<std::size_t>(cover.firstQuad)].color.a;
        if (alpha < 0.05f) continue;  // a clear input blocker draws nothing
        const engine::Rect coverInk = cover.isText ? InkOf(cover) : cover.rect;
        if (!Intersect(ink, coverInk, drawn_frame::kInkSlack)) continue;
        const bool hiddenWhole = !cover.isText && alpha >= 0.99f && Inside(ink, cover.rect, 0);
        EXPECT_TRUE(hiddenWhole) << where << ": " << object.path() << " under the dim peeks out from under "
                                 << cover.object->path();
      }
    }
  }

  // A card laid out with no hole in it: between the top of its first row and the foot of its last,
  // no band across the card more than `most` reference units high is left empty.
  void ExpectNoEmptyBand(const engine::GameObject& card, float most, const std::string& where) {
    std::vector<std::pair<float, float>> spans;
    const auto& elements = frame().ui.elements;
    for (const engine::UiElement& element : elements) {
      if (element.object == &card || !element.object->transform().IsChildOf(card.transform())) continue;
      const engine::Rect ink = InkOf(element);
      if (ink.height > 0) spans.emplace_back(ink.y, ink.y + ink.height);
    }
    ASSERT_FALSE(spans.empty()) << where;
    std::sort(spans.begin(), spans.end());
    float reached = spans.front().first;
    for (const auto& [top, foot] : spans) {
      EXPECT_LE(top - reached, most * Scale()) << where << ": " << card.path() << " is empty from " << reached
                                               << " to " << top;
      reached = std::max(reached, foot);
    }
  }

  // The labels drawn inside `object`'s rect or its descendants that a player can read.
  std::vector<std::string> ReadableTextsIn(const engine::GameObject& object) const {
    std::vector<std::string> texts;
    const auto& elements = frame().ui.elements;
    const engine::Rect box = engine::RectTransform::ScreenRectOf(object);
    for (std::size_t e = 0; e < elements.size(); ++e) {
      if (!elements[e].isText) continue;
      const engine::GameObject& label = *elements[e].object;
      const engine::Rect ink = InkOf(elements[e]);
      const bool within = &label == &object || label.transform().IsChildOf(object.transform()) ||
                          Inside(ink, box, drawn_frame::kInkSlack);
      if (within && Readable(e, ink)) texts.push_back(label.GetComponent<engine::Text>()->text());
    }
    return texts;
  }

  std::shared_ptr<engine::Font> font;
  mutable std::string coveredBy_;  // what Readable last found over a label
};

TEST_P(ScreenLayout, EveryScreenFitsWithItsTextReadableAndNothingCutOff) {
  // The loading screen first, as the program starts.
  ASSERT_TRUE(app->AdvanceUntil([] { return ui() && ui()->loadingScreen && ui()->loadingScreen->activeInHierarchy(); }, 5));
  app->AdvanceFrames(2);
  ExpectCoversTheScreen(*ui()->loadingScreen, 1, "loading");
  ExpectLaidOutWell("loading");
  // Its bar fills as far as the loading has come, no further.
  const engine::Slider* bar = ui()->GetUILoading()->loadingBar.get();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->fillImage);
  const engine::UiElement* track = ElementOf(bar->gameObject());
  const engine::UiElement* filled = ElementOf(bar->fillImage->gameObject());
  ASSERT_NE(track, nullptr);
  ASSERT_NE(filled, nullptr);
  EXPECT_LT(bar->normalizedValue(), 0.5f);
  EXPECT_NEAR(InkOf(*filled).width, track->rect.width * bar->normalizedValue(), 1.0f);
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  app->AdvanceSeconds(0.6);

  // Long numbers where the game writes them, as a player deep into the game would see.
  gm()->Money(987654);
  Show(UISTATE::MENU);
  ExpectLaidOutWell("menu");
  Show(UISTATE::SETTINGS);
  ExpectCoversTheScreen(*ui()->settings, 0.5f, "settings");
  ExpectLaidOutWell("settings");
  ExpectNothingPeeksUnderTheDim(*ui()->settings, "settings");
  Show(UISTATE::MENU);
  Show(UISTATE::LEAVE);
  ExpectCoversTheScreen(*ui()->leaveConfirm, 0.5f, "leave");
  ExpectLaidOutWell("leave");
  ExpectNothingPeeksUnderTheDim(*ui()->leaveConfirm, "leave");
  Show(UISTATE::MENU);
  Show(UISTATE::SHOP);
  for (const auto& [tab, name] : std::vector<std::pair<void (UIShop::*)(), const char*>>{
           {&UIShop::Wire, "shop wires"}, {&UIShop::Pattern, "shop patterns"}, {&UIShop::Board, "shop boards"}}) {
    (ui()->uiShop.get()->*tab)();
    app->AdvanceSeconds(1.2);
    ExpectLaidOutWell(name);
  }
  // Short of coins, the buy button greys out with its price still there to read.
  const int wealth = gm()->Money();
  gm()->Money(10);
  ui()->UpdateShopPrice();
  app->AdvanceFrames(2);
  BoardSkin* boards = ui()->GetBoardSkin();
  ASSERT_TRUE(boards && boards->price && boards->disable);
  ASSERT_TRUE(boards->disable->activeInHierarchy());
  // The grey face covers the whole button, lip and all, so no strip of its colour shows.
  const engine::Rect buyButton = engine::RectTransform::ScreenRectOf(boards->disable->transform().parent()->gameObject());
  EXPECT_TRUE(Inside(buyButton, engine::RectTransform::ScreenRectOf(*boards->disable), 0.5f))
      << "the greyed buy button shows its colour past its grey face";
  const auto& drawnList = frame().ui.elements;
  const auto price = std::find_if(drawnList.begin(), drawnList.end(), [&](const engine::UiElement& element) {
    return element.object == &boards->price->gameObject();
  });
  ASSERT_NE(price, drawnList.end());
  EXPECT_TRUE(Readable(static_cast<std::size_t>(price - drawnList.begin()), InkOf(*price)))
      << "the price of a skin the player cannot afford yet is hidden under " << coveredBy_;
  ExpectLaidOutWell("shop short of coins");
  gm()->Money(wealth);

  Show(UISTATE::MENU);
  gm()->isLimitMove = false;
  Show(UISTATE::INGAME);
  ExpectLaidOutWell("in-game with the tutorial");
  Show(UISTATE::RESULT);
  ExpectCoversTheScreen(*ui()->result, 0.5f, "result");
  ExpectLaidOutWell("result");
  ExpectNothingPeeksUnderTheDim(*ui()->result, "result");
  ExpectSpritesOnTheBaseline(*ui()->GetUIResult()->rewardText, "result");
  ui()->GetInstrument(true);
  app->AdvanceSeconds(0.6);
  ExpectLaidOutWell("result with the instrument reward");
  ui()->GetInstrument(false);
  Show(UISTATE::MENU);
  gm()->isLimitMove = true;
  Show(UISTATE::INGAME);
  ExpectLaidOutWell("limited-move panel");
  Show(UISTATE::LOSE);
  ExpectCoversTheScreen(*ui()->lose, 0.5f, "lose");
  ExpectLaidOutWell("lose over the limited-move panel");
  ExpectNothingPeeksUnderTheDim(*ui()->lose, "lose over the limited-move panel");
  Show(UISTATE::MENU);
  gm()->isLimitMove = false;
  Show(UISTATE::INGAME_TIME);
  ExpectLaidOutWell("time-trial panel");
  Show(UISTATE::RESULT_TIME);
  ExpectLaidOutWell("time-trial result");
  ExpectNothingPeeksUnderTheDim(*ui()->resultTime, "time-trial result");
  ExpectSpritesOnTheBaseline(*ui()->GetUIResultTime()->rewardText, "time-trial result");

  // The curtain of the way home covers everything until it fades.
  ui()->StartTransition();
  app->AdvanceSeconds(0.3);
  const engine::GameObject* curtain = ui()->GetUITransition()->background ? &ui()->GetUITransition()->background->gameObject() : nullptr;
  ASSERT_NE(curtain, nullptr);
  ExpectCoversTheScreen(*curtain, 1, "transition");
  // What is drawn on the curtain clears with it, never left standing over the new screen.
  int midFade = 0;
  ASSERT_TRUE(app->AdvanceUntil(
      [&] {
        if (!ui()->transition->activeInHierarchy()) return true;
        const float share = ui()->GetUITransition()->background->color.a;
        int decorations = 0;
        for (const engine::UiElement& element : frame().ui.elements) {
          if (!element.object->transform().IsChildOf(curtain->transform())) continue;
          ++decorations;
          EXPECT_LE(frame().ui.quads[static_cast<std::size_t>(element.firstQuad)].color.a, share + 0.02f)
              << element.object->path() << " stands out of the fading curtain";
        }
        if (decorations > 0 && share > 0.1f && share < 0.9f) ++midFade;
        return false;
      },
      5));
  EXPECT_GT(midFade, 0) << "the curtain was never seen with its pictures half faded";
}

// The lose card reads as one panel with the instrument's progress and without it (level 1 has
// no instrument before it; past the last instrument there is none to show): no hole where the
// instrument would be, and nothing under the dim seems to lie under the card's pieces.
TEST_P(ScreenLayout, TheLoseCardIsWholeWithOrWithoutItsInstrument) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  gm()->isLimitMove = true;
  for (const int level : {1, 7, 40}) {
    const std::string where = "lose on level " + std::to_string(level);
    gm()->Level(level);
    Show(UISTATE::INGAME);
    // A board is lost only after moves, and the first move puts the hint away.
    ui()->SetActiveTutorial(false);
    ui()->UIState(UISTATE::LOSE, 0);
    ASSERT_TRUE(app->AdvanceUntil([] { return ui()->lose->activeInHierarchy(); }, 5)) << where;
    const UILose* lose = ui()->GetUILose();
    ASSERT_TRUE(lose->retry && lose->instrumentImg[0]);
    // Laid out from its first frame: a tap as soon as the screen takes taps lands on the button
    // where it stays, not where it stood before the card closed up.
    const engine::Rect firstRetry = engine::RectTransform::ScreenRectOf(lose->retry->gameObject());
    ASSERT_TRUE(UntilState(UISTATE::LOSE, 5)) << where;
    app->AdvanceSeconds(0.6);
    const engine::Rect settledRetry = engine::RectTransform::ScreenRectOf(lose->retry->gameObject());
    EXPECT_NEAR(firstRetry.y, settledRetry.y, 0.5f) << where << ": the retry button moves after the screen opens";
    EXPECT_EQ(lose->instrumentImg[0]->gameObject().activeInHierarchy(), level == 7) << where;
    ExpectLaidOutWell(where);
    ExpectNoEmptyBand(lose->retry->transform().parent()->gameObject(), 150, where);
    ExpectNothingPeeksUnderTheDim(*ui()->lose, where);
    Show(UISTATE::MENU);
  }
}

// Every video button of a result screen says what it pays, the same offer on each.
TEST_P(ScreenLayout, EveryVideoButtonSaysItsOffer) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  gm()->isLimitMove = false;
  // A level whose result does not fill an instrument, so no reward pop-up opens over the offer.
  gm()->Level(3);
  const auto expectCaptions = [&](const std::array<engine::Ref<engine::Button>, 2>& buttons, bool tripleAds,
                                  const std::string& where) {
    for (const engine::Ref<engine::Button>& button : buttons) {
      ASSERT_TRUE(button) << where;
      EXPECT_EQ(ReadableTextsIn(button->gameObject()), std::vector<std::string>{tripleAds ? "x3" : "x2"})
          << where << ": " << button->gameObject().path() << ", the last label covered lay under " << coveredBy_;
    }
  };
  // Openings enough to see both offers at least once in the seeded draw.
  for (int opening = 0; opening < 4; ++opening) {
    Show(UISTATE::INGAME);
    Show(UISTATE::RESULT);
    expectCaptions(ui()->GetUIResult()->watchAds, ui()->GetUIResult()->tripleAds, "result");
    Show(UISTATE::MENU);
  }
  Show(UISTATE::INGAME_TIME);
  Show(UISTATE::RESULT_TIME);
  expectCaptions(ui()->GetUIResultTime()->watchAds, ui()->GetUIResultTime()->tripleAds, "time-trial result");
}

// Each of the shop's tabs shows its word whichever is active; the active one differs by its look.
TEST_P(ScreenLayout, EveryShopTabSaysItsWord) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  Show(UISTATE::SHOP);
  UIShop* shop = ui()->uiShop.get();
  ASSERT_TRUE(shop && !shop->tabImg.empty() && shop->tabImg[0]);
  for (const auto& [tab, name] : std::vector<std::pair<void (UIShop::*)(), const char*>>{
           {&UIShop::Wire, "wires"}, {&UIShop::Board, "boards"}, {&UIShop::Pattern, "patterns"}}) {
    (shop->*tab)();
    app->AdvanceSeconds(1.2);
    std::vector<std::string> words = ReadableTextsIn(shop->tabImg[0]->gameObject());
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, (std::vector<std::string>{"BOARD", "PATTERN", "WIRE"})) << "with the " << name << " tab active";
  }
}

// The payout's coin icons leave from the reward the screen shows and land on its coin bar.
TEST_P(ScreenLayout, TheCoinShowerFliesFromTheRewardToTheCoinBar) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  const auto follow = [&](const std::vector<engine::Ref<engine::RectTransform>>& icons, const engine::GameObject& reward,
                          const engine::GameObject& bar, const std::function<void()>& pay, const std::string& where) {
    const float reach = 40 * Scale();
    const engine::Rect from = engine::RectTransform::ScreenRectOf(reward);
    const engine::Rect to = engine::RectTransform::ScreenRectOf(bar);
    const auto centre = [](const engine::Rect& r) { return engine::Vec2{r.x + r.width / 2, r.y + r.height / 2}; };
    const auto near = [&](engine::Vec2 p, const engine::Rect& r, float slack) {
      return p.x >= r.x - slack && p.x <= r.x + r.width + slack && p.y >= r.y - slack && p.y <= r.y + r.height + slack;
    };
    pay();
    app->AdvanceFrame();
    std::vector<engine::Vec2> last(icons.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
      ASSERT_TRUE(icons[i] && icons[i]->gameObject().activeInHierarchy()) << where << ": icon " << i;
      last[i] = centre(icons[i]->ScreenRect());
      EXPECT_TRUE(near(last[i], from, reach)) << where << ": icon " << i << " leaves from " << last[i].x << ", " << last[i].y
                                              << ", away from the reward";
    }
    // Followed frame by frame to where each is last seen, the frame before it lands.
    ASSERT_TRUE(app->AdvanceUntil(
        [&] {
          bool flying = false;
          for (std::size_t i = 0; i < icons.size(); ++i) {
            if (!icons[i]->gameObject().activeInHierarchy()) continue;
            last[i] = centre(icons[i]->ScreenRect());
            flying = true;
          }
          return !flying;
        },
        3))
        << where;
    // A frame's flight at most from the bar when it lands.
    for (std::size_t i = 0; i < icons.size(); ++i) {
      EXPECT_TRUE(near(last[i], to, 3 * reach)) << where << ": icon " << i << " lands at " << last[i].x << ", " << last[i].y
                                                << ", away from the coin bar";
    }
  };
  gm()->isLimitMove = false;
  Show(UISTATE::INGAME);
  Show(UISTATE::RESULT);
  UIResult* result = ui()->GetUIResult();
  follow(result->getCoin, result->rewardText->gameObject(), *result->coinObj, [result] { result->NextStage(); }, "result");

  // The payout ends in the level transition: the next board comes in before the next screen.
  ASSERT_TRUE(app->AdvanceUntil([] { return ui()->transition && !ui()->transition->activeInHierarchy(); }, 10));
  gm()->isLimitMove = true;
  Show(UISTATE::INGAME);
  Show(UISTATE::LOSE);
  UILose* lose = ui()->GetUILose();
  // The lose screen's reward is its coin icon and the number beside it.
  const engine::GameObject& loseReward = lose->rewardText->gameObject().transform().parent()->gameObject();
  follow(lose->getCoin, loseReward, *lose->coinObj, [lose] { lose->Home(); }, "lose");
}

INSTANTIATE_TEST_SUITE_P(Aspects, ScreenLayout, testing::ValuesIn(kAspects),
                         [](const testing::TestParamInfo<Aspect>& param) { return std::string(param.param.name); });

}  // namespace
