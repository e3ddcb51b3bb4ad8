/*
 * Checks the state rules of the UI widgets: events, toggles and their groups, sliders, images,
 * canvas groups, and the reading of their fields from a JSON template. Most tests set a value,
 * then compare both the resulting state and the notifications it raised. Listeners record calls
 * into a vector, so order and count are checked as well as values. Set-up uses the setters that do
 * not notify, or attaches listeners late, to keep those records free of set-up changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/asset/TemplateReader.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiEvent.h"

using namespace engine;

namespace {

// Adds helpers for toggle groups, along with the journal their listeners share.
class UiWidget : public ui_test::UiScene {
 protected:
  // Toggles in one group, each writing "name:on"/"name:off" into `journal` on a change.
  std::vector<Toggle*> MakeGroup(ToggleGroup* group, int count) {
    std::vector<Toggle*> toggles;
    for (int i = 0; i < count; ++i) {
      const std::string name = "T" + std::to_string(i);
      auto* toggle = scene.CreateObject(name, &group->transform())->AddComponent<Toggle>();
      // A toggle starts on, and joining a group while on turns the others off. Setting the state
      // before joining therefore leaves T0 as the one that is on.
      toggle->SetIsOnWithoutNotify(i == 0);
      toggle->SetGroup(group);
      // The listener is added last so that joining the group writes nothing into the journal. The
      // name is captured by copy because it goes out of scope with each round, while the listener
      // lives on.
      toggle->onValueChanged.AddListener([this, name](bool on) { journal.push_back(name + (on ? ":on" : ":off")); });
      toggles.push_back(toggle);
    }
    return toggles;
  }
  // Gathers the states in the order of the given list, so one comparison covers a whole group.
  std::vector<bool> States(const std::vector<Toggle*>& toggles) {
    std::vector<bool> states;
    for (const Toggle* toggle : toggles) states.push_back(toggle->isOn());
    return states;
  }

  std::vector<std::string> journal;
};

TEST(UiEvent, ListenersRunInOrderAndMayRemoveThemselvesWhileRunning) {
  UiEvent<int> event;
  std::vector<std::string> calls;
  UiEvent<int>::Id once = 0;
  // The id is known only after AddListener returns, so the listener captures the variable by
  // reference and reads it when it runs.
  once = event.AddListener([&](int value) {
    calls.push_back("once " + std::to_string(value));
    event.RemoveListener(once);
  });
  event.AddListener([&](int value) { calls.push_back("always " + std::to_string(value)); });
  event.Invoke(1);
  event.Invoke(2);
  // Removing the first listener in the middle of the first Invoke must not make that pass skip the
  // second one.
  EXPECT_EQ(calls, (std::vector<std::string>{"once 1", "always 1", "always 2"}));
  EXPECT_EQ(event.listenerCount(), 1);
  event.RemoveAllListeners();
  event.Invoke(3);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(UiWidget, AToggleSetToItsCurrentStateRaisesNothing) {
  auto* toggle = MakeCanvas()->AddComponent<Toggle>();
  std::vector<bool> changes;
  toggle->onValueChanged.AddListener([&changes](bool on) { changes.push_back(on); });
  // The changes expected below depend on the toggle starting on, so the test stops here if it does
  // not.
  ASSERT_TRUE(toggle->isOn());
  toggle->SetIsOn(true);
  EXPECT_TRUE(changes.empty());
  toggle->SetIsOn(false);
  toggle->SetIsOn(false);
  toggle->SetIsOn(true);
  // Four calls give two entries: setting on while on, and off while already off, add nothing.
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(UiWidget, AToggleGroupKeepsExactlyOneOn) {
  auto* group = MakeCanvas()->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles = MakeGroup(group, 3);
  EXPECT_EQ(States(toggles), (std::vector<bool>{true, false, false}));

  toggles[2]->SetIsOn(true);
  EXPECT_EQ(States(toggles), (std::vector<bool>{false, false, true}));
  // The old choice is switched off and reported before the new one reports on.
  EXPECT_EQ(journal, (std::vector<std::string>{"T0:off", "T2:on"}));

  // The one on cannot be switched off: the choice would be empty.
  journal.clear();
  toggles[2]->SetIsOn(false);
  EXPECT_EQ(States(toggles), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(journal.empty());
  // Stops the test unless there is exactly one entry, since front() on an empty vector is
  // undefined.
  ASSERT_EQ(group->ActiveToggles().size(), 1u);
  EXPECT_EQ(group->ActiveToggles().front(), toggles[2]);
}

// allowSwitchOff lifts only the lower limit. None may be on, but switching T0 on still switches T1
// off.
TEST_F(UiWidget, AToggleGroupThatAllowsSwitchOffMayBeLeftEmpty) {
  auto* group = MakeCanvas()->AddComponent<ToggleGroup>();
  group->allowSwitchOff = true;
  std::vector<Toggle*> toggles = MakeGroup(group, 2);
  toggles[0]->SetIsOn(false);
  EXPECT_EQ(States(toggles), (std::vector<bool>{false, false}));
  EXPECT_FALSE(group->AnyTogglesOn());
  toggles[1]->SetIsOn(true);
  toggles[0]->SetIsOn(true);
  EXPECT_EQ(States(toggles), (std::vector<bool>{true, false}));
}

TEST_F(UiWidget, AToggleGroupSettlesAtStart) {
  GameObject* canvas = MakeCanvas();
  auto* group = canvas->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) toggles.push_back(scene.CreateObject("T", &canvas->transform())->AddComponent<Toggle>());
  toggles[0]->SetIsOnWithoutNotify(false);  // the rest start on, as a toggle does
  // Joining while on turns the others off, so the last to join wins.
  for (Toggle* toggle : toggles) toggle->SetGroup(group);
  // The first joined while off. The second joined on, and the third then turned it off.
  EXPECT_EQ(States(toggles), (std::vector<bool>{false, false, true}));
  scene.RunStarts();
  // Start finds one toggle on already and has nothing to settle.
  EXPECT_EQ(States(toggles), (std::vector<bool>{false, false, true}));

  // With none on and no switch-off allowed, Start turns the first on.
  auto* other = scene.CreateObject("Other")->AddComponent<ToggleGroup>();
  Toggle* first = scene.CreateObject("A", &other->transform())->AddComponent<Toggle>();
  Toggle* second = scene.CreateObject("B", &other->transform())->AddComponent<Toggle>();
  // Both are switched off before joining, so that neither join makes a choice and only Start can.
  first->SetIsOnWithoutNotify(false);
  second->SetIsOnWithoutNotify(false);
  first->SetGroup(other);
  second->SetGroup(other);
  scene.RunStarts();
  EXPECT_EQ(States({first, second}), (std::vector<bool>{true, false}));
}

// A range, the value written and the value that must be read back.
struct SliderCase {
  const char* name;
  float minValue, maxValue;
  bool wholeNumbers;
  float set, expected;
};

// A NaN ends up at the minimum. In the upside-down range of 5 to 1, setting 9 gives 5, so the
// minimum wins over the maximum. With whole numbers, 3.6 rounds to 4, and 12.2 is held at 10.
const SliderCase kSliderCases[] = {
    {"inside", 0, 1, false, 0.25f, 0.25f},
    {"below", 0, 1, false, -3, 0},
    {"above", 0, 1, false, 7, 1},
    {"negative range", -10, -2, false, 0, -2},
    {"upside-down range", 5, 1, false, 9, 5},
    {"not a number", 2, 4, false, std::numeric_limits<float>::quiet_NaN(), 2},
    {"whole numbers round", 0, 10, true, 3.6f, 4},
    {"whole numbers clamp", 0, 10, true, 12.2f, 10},
};

TEST_F(UiWidget, SliderValuesAreClampedToTheRange) {
  for (const SliderCase& entry : kSliderCases) {
    SCOPED_TRACE(entry.name);
    auto* slider = MakeCanvas()->AddComponent<Slider>();
    slider->minValue = entry.minValue;
    slider->maxValue = entry.maxValue;
    slider->wholeNumbers = entry.wholeNumbers;
    // The range and the rounding flag are in place before the value is set, so the value is judged
    // by this entry's limits and not by the defaults.
    slider->SetValue(entry.set);
    EXPECT_FLOAT_EQ(slider->value(), entry.expected);
  }
}

TEST_F(UiWidget, ASliderShowsItsValueThroughItsFillImageFromTheMomentItWakes) {
  // Woken with a value already in place, as a template makes it.
  GameObject* bar = MakeCanvas("Bar");
  // Being inactive keeps the slider from waking as soon as it is added, which leaves time to wire
  // up the fill image and the value first.
  bar->SetActive(false);
  auto* fill = bar->AddComponent<Image>();
  fill->type = ImageType::Filled;
  auto* slider = bar->AddComponent<Slider>();
  slider->maxValue = 4;
  slider->fillImage = fill;
  slider->SetValueWithoutNotify(1);
  // This comes after the slider's value is set, so the fill is certainly full when the bar wakes.
  // The 0.25 below, which is 1 / 4, can then come only from waking.
  fill->SetFillAmount(1);  // as authored: full
  bar->SetActive(true);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
  // Every way of setting the value moves the fill, clamped like the value.
  slider->SetValue(3);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f);
  // Half of the range 0 to 4 is the value 2, and the fill shows the same fraction.
  slider->SetNormalizedValue(0.5f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
  // 9 is held at the maximum of 4, so the fill stops at 1 instead of passing it.
  slider->SetValue(9);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
}

TEST_F(UiWidget, SliderRaisesOnlyRealChangesAndKeepsValuesInRangeWhenTheRangeMoves) {
  auto* slider = MakeCanvas()->AddComponent<Slider>();
  slider->maxValue = 10;
  std::vector<float> changes;
  slider->onValueChanged.AddListener([&changes](float value) { changes.push_back(value); });
  slider->SetValue(4);
  slider->SetValue(4);
  slider->SetValue(20);
  slider->SetValue(30);  // clamps to the 10 it already has
  slider->SetValueWithoutNotify(2);
  // The second 4 is no change, 20 is stored as 10, 30 clamps to that same 10, and the silent 2 is
  // not reported.
  EXPECT_EQ(changes, (std::vector<float>{4, 10}));
  // The value's share of the range: 2 / 10.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
  slider->maxValue = 1;
  // Only the limit was written, yet the stored 2 must now read as 1, so a smaller range takes
  // effect without another SetValue.
  EXPECT_FLOAT_EQ(slider->value(), 1);
  slider->SetNormalizedValue(0.5f);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
}

TEST_F(UiWidget, ImageFillAmountIsClampedAndSheetFramesAreFound) {
  auto* image = MakeCanvas()->AddComponent<Image>();
  // Pairs of the amount set and the amount read back. Both ends of 0 to 1 are included, as they
  // must pass unchanged.
  const float cases[][2] = {{0.3f, 0.3f}, {-1, 0}, {2, 1}, {1, 1}, {0, 0}};
  for (const auto& entry : cases) {
    image->SetFillAmount(entry[0]);
    EXPECT_FLOAT_EQ(image->fillAmount(), entry[1]) << entry[0];
  }

  EXPECT_FALSE(image->hasPicture());
  // A 4 x 2 sheet cut into two 2 x 2 frames, side by side. The pixel list is empty because only
  // frame lookup is checked.
  auto sheet = std::make_shared<SpriteSheet>(Sprite(4, 2, {}), std::vector<SpriteFrame>{{"a", 0, 0, 2, 2}, {"b", 2, 0, 2, 2}});
  image->sheet = sheet;
  image->frame = 1;
  // Stops the test before the next line would read through a null frame.
  ASSERT_NE(image->sheetFrame(), nullptr);
  EXPECT_EQ(image->sheetFrame()->name, "b");
  image->frame = 2;
  // Valid indexes are 0 and 1. One past the end gives null rather than the last frame, and a sheet
  // without a valid frame does not count as a picture.
  EXPECT_EQ(image->sheetFrame(), nullptr);
  EXPECT_FALSE(image->hasPicture());
  // A sprite of its own gives the image a picture even while the sheet's frame index is out of
  // range.
  image->sprite = std::make_shared<Sprite>(1, 1, std::vector<std::uint8_t>{});
  EXPECT_TRUE(image->hasPicture());
}

TEST_F(UiWidget, CanvasGroupsCombineDownTheBranch) {
  GameObject* canvas = MakeCanvas();
  GameObject* panel = MakeBox("Panel", canvas, 0, 0, 100, 100);
  GameObject* row = MakeBox("Row", panel, 0, 0, 100, 100);
  auto* button = row->AddComponent<Button>();
  auto* image = row->AddComponent<Image>();
  image->color.a = 0.5f;
  auto* outer = panel->AddComponent<CanvasGroup>();
  auto* inner = row->AddComponent<CanvasGroup>();
  outer->alpha = 0.5f;
  inner->alpha = 0.5f;
  // The image's own alpha is multiplied by that of each group above it, including the one on its
  // own object: 0.5 * 0.5 * 0.5 = 0.125.
  EXPECT_FLOAT_EQ(image->DrawnColor().a, 0.125f);
  EXPECT_TRUE(button->IsInteractable());
  outer->interactable = false;
  // The inner group still allows interaction, but a single group in the chain that forbids it is
  // enough.
  EXPECT_FALSE(button->IsInteractable());
  outer->SetEnabled(false);
  EXPECT_TRUE(button->IsInteractable());
  // The disabled outer group drops out of the product too, leaving 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(image->DrawnColor().a, 0.25f);
  button->interactable = false;
  // The enabled group allows interaction again, so this result comes from the button's own flag.
  EXPECT_FALSE(button->IsInteractable());
}

TEST_F(UiWidget, RegisteredFieldsReadFromATemplate) {
  // Registration comes before the template is read, because the reader needs the registered types
  // to match the names and fields in the text.
  RegisterEngineComponents();
  RegisterUiComponents();
  for (const char* name : {"Canvas", "RectTransform", "CanvasGroup", "Image", "Text", "Button", "Toggle", "ToggleGroup",
                           "Slider"}) {
    EXPECT_NE(FieldRegistry::Instance().Find(name), nullptr) << name;
  }
  const char* menu = R"({
    "name": "Menu",
    "components": [{"type": "Canvas", "fields": {"referenceResolution": [720, 1280]}},
                   {"type": "ToggleGroup", "fields": {"allowSwitchOff": true}}],
    "children": [
      {"name": "Coins", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                             "sizeDelta": [0, 90], "anchoredPosition": [0, 12]}},
        {"type": "Text", "fields": {"text": "<sprite=28> 300", "fontSize": 60, "alignment": "Right",
                                    "color": "#FFCC00"}}]},
      {"name": "Timer", "components": [
        {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Radial360", "fillAmount": 1.5,
                                     "raycastTarget": false, "color": [1, 0, 0, 0.5]}},
        {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": false, "blocksRaycasts": false}}]},
      {"name": "Music", "components": [
        {"type": "Toggle", "fields": {"isOn": false, "interactable": false, "group": {"$ref": ""}}}]},
      {"name": "Volume", "components": [
        {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 7,
                                      "direction": "BottomToTop"}}]},
      {"name": "Play", "components": [{"type": "Button", "fields": {"interactable": false}}]}
    ]})";
  std::string error;
  const auto loaded = ReadTemplateText(menu, "Menu.prefab.json", {}, &error);
  // Stops on a failed read, printing the reader's message, before the null result would be
  // dereferenced.
  ASSERT_NE(loaded, nullptr) << error;
  // No starts are run on this scene, so the checks below see the values as the reader left them.
  const Scene& dormant = loaded->scene();
  EXPECT_EQ(dormant.Find("Menu")->GetComponent<Canvas>()->referenceResolution, (Vec2{720, 1280}));
  EXPECT_TRUE(dormant.Find("Menu")->GetComponent<ToggleGroup>()->allowSwitchOff);
  const auto* rect = dormant.Find("Menu/Coins")->GetComponent<RectTransform>();
  EXPECT_EQ(rect->anchorMax, (Vec2{1, 0}));
  EXPECT_EQ(rect->sizeDelta, (Vec2{0, 90}));
  EXPECT_EQ(rect->anchoredPosition, (Vec2{0, 12}));
  const auto* text = dormant.Find("Menu/Coins")->GetComponent<Text>();
  EXPECT_EQ(text->text(), "<sprite=28> 300");
  EXPECT_EQ(text->alignment, TextAlign::Right);
  EXPECT_FLOAT_EQ(text->fontSize, 60);
  // The sprite tag and the text after it form separate runs. The count is asserted first because
  // the next line indexes the second run.
  ASSERT_EQ(text->runs().size(), 2u);
  // The hex colour's green part is CC, which is 204 / 255 = 0.8.
  EXPECT_FLOAT_EQ(text->runs()[1].color.g, 0.8f);
  const auto* image = dormant.Find("Menu/Timer")->GetComponent<Image>();
  EXPECT_EQ(image->type, ImageType::Filled);
  EXPECT_EQ(image->fillMethod, FillMethod::Radial360);
  // The template asks for 1.5, so reading a field clamps it just as SetFillAmount does.
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
  EXPECT_FALSE(image->raycastTarget);
  const auto* group = dormant.Find("Menu/Timer")->GetComponent<CanvasGroup>();
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  const auto* toggle = dormant.Find("Menu/Music")->GetComponent<Toggle>();
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(toggle->interactable);
  // The reference in the template becomes a pointer to the ToggleGroup component on the root
  // object of the same loaded scene.
  EXPECT_EQ(toggle->group(), dormant.Find("Menu")->GetComponent<ToggleGroup>());
  const auto* slider = dormant.Find("Menu/Volume")->GetComponent<Slider>();
  // 7 is kept because the template's own range, 0 to 10, contains it.
  EXPECT_FLOAT_EQ(slider->value(), 7);
  EXPECT_TRUE(slider->wholeNumbers);
  EXPECT_EQ(slider->direction, SliderDirection::BottomToTop);
  EXPECT_FALSE(dormant.Find("Menu/Play")->GetComponent<Button>()->interactable);
}

}  // namespace
