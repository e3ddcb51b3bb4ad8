/*
 * Feeds pointer and key events to an InputSystem and checks who receives them: the widgets of a
 * canvas, the object found in the world, or a caller asking about keys. Events wait in a queue
 * until Poll hands them out, so the tests queue first, poll, and only then read the results. The
 * UI is asked before the world. The fixture's counters and journal show which way a press went,
 * and a press that must be stopped has to leave them untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerReceiver.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// A world object's receiver (a plug, say) that writes what it gets as "Down@x,y".
class Recorder : public Component, public PointerReceiver {
 public:
  std::vector<std::string>* journal = nullptr;
  void Note(const char* what, const PointerEvent& event) {
    // The casts drop any fraction, so the expected strings can be written with whole pixels: a
    // press at 450, 1450 becomes "Down@450,1450". The journal must be set before the first event
    // arrives.
    journal->push_back(std::string(what) + "@" + std::to_string(static_cast<int>(event.position.x)) + "," +
                       std::to_string(static_cast<int>(event.position.y)));
  }
  void OnPointerDown(const PointerEvent& event) override { Note("Down", event); }
  void OnDrag(const PointerEvent& event) override { Note("Drag", event); }
  void OnPointerUp(const PointerEvent& event) override { Note("Up", event); }
  void OnClick(const PointerEvent& event) override { Note("Click", event); }
};

class Input : public ui_test::UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    canvas = MakeCanvas();
    buttonObject = MakeImageBox("Play", canvas, 100, 100, 200, 100);
    button = buttonObject->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    // The world: a plug at the bottom of the screen, picked by a box test standing in for
    // the camera ray.
    plug = scene.CreateObject("Plug");
    // The picker returns this child while the Recorder sits on its parent, so a press arrives only
    // if the input system climbs from the hit object to a receiver.
    GameObject* mesh = scene.CreateObject("Mesh", &plug->transform());
    plug->AddComponent<Recorder>()->journal = &journal;
    // Counts the question before answering it, so a miss counts too and picks == 0 proves that the
    // world was never asked. The box spans 400 to 600 across and 1400 to 1600 down the other axis.
    input.worldPicker = [this, mesh](Vec2 at) -> GameObject* {
      ++picks;
      return Rect{400, 1400, 200, 200}.Contains(at) ? mesh : nullptr;
    };
  }

  InputSystem input;
  GameObject* canvas = nullptr;
  GameObject* buttonObject = nullptr;
  Button* button = nullptr;
  GameObject* plug = nullptr;
  std::vector<std::string> journal;
  int clicks = 0;
  int picks = 0;
};

TEST_F(Input, ATapOnAButtonClicksIt) {
  Tap(input, {150, 150});
  // A tap is two events, a press and a release, and both stay queued until Poll.
  EXPECT_EQ(input.queuedEventCount(), 2);
  input.Poll(&scene);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(picks, 0);  // the UI took the press; the world was not asked
  EXPECT_EQ(input.queuedEventCount(), 0);
}

TEST_F(Input, APressOnAButtonUnderTheInputBlockerReachesNothing) {
  MakeBlocker(canvas);
  Tap(input, {150, 150});
  Tap(input, {500, 1500});  // over the plug too: the blocker covers the world as well
  input.Poll(&scene);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(picks, 0);

  // The same tap now clicks, which shows that the blocker alone had stopped it.
  canvas->transform().Find("Blocker")->gameObject().SetActive(false);
  Tap(input, {150, 150});
  input.Poll(&scene);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Input, APressOnTheButtonsLabelBelongsToTheButton) {
  GameObject* label = MakeBox("Label", buttonObject, 0, 0, 200, 100);
  // As a raycast target the label takes the hit itself. It handles no presses, so the press has to
  // climb to the button above it.
  label->AddComponent<Text>()->raycastTarget = true;
  Tap(input, {150, 150});
  input.Poll(&scene);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Input, APressThatMissesTheUiGoesToTheWorldAndItsObjectGetsDragAndRelease) {
  // Two steps put the moves at the midpoint and at the end: (450 + 850) / 2 = 650 and (1450 + 250)
  // / 2 = 850. The release is over nothing, so no Click follows the Up.
  Drag(input, {450, 1450}, {850, 250}, 2);  // ends far outside the plug, over nothing
  input.Poll(&scene);
  EXPECT_EQ(journal, (std::vector<std::string>{"Down@450,1450", "Drag@650,850", "Drag@850,250", "Up@850,250"}));
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(input.pointerHeld());

  // Released back over the plug, the press is a click on it too.
  journal.clear();
  Tap(input, {500, 1500});
  input.Poll(&scene);
  EXPECT_EQ(journal, (std::vector<std::string>{"Down@500,1500", "Up@500,1500", "Click@500,1500"}));
}

TEST_F(Input, TheReceiverHoldsThePressAcrossFramesAndSeesItsStart) {
  struct DragWatch : Component, PointerReceiver {
    // Only the latest drag is kept. Had the repeated move to the same place caused a drag, its
    // zero delta would have replaced the (10, -10) expected below.
    PointerEvent last;
    void OnDrag(const PointerEvent& event) override { last = event; }
  };
  auto* seen = plug->AddComponent<DragWatch>();
  // Both receivers sit on the plug, so the empty journal at the end shows that a disabled one is
  // passed over.
  plug->GetComponent<Recorder>()->SetEnabled(false);  // the nearest enabled receiver takes it
  input.PointerDown({450, 1450});
  input.Poll(&scene);
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_EQ(input.pressedObject(), plug);
  input.PointerMove({460, 1440});
  input.PointerMove({460, 1440});  // no movement, no drag
  input.Poll(&scene);
  EXPECT_EQ(seen->last.pressPosition, (Vec2{450, 1450}));
  EXPECT_EQ(seen->last.delta, (Vec2{10, -10}));
  EXPECT_EQ(seen->last.target, plug);
  input.PointerUp({460, 1440});
  input.Poll(&scene);
  EXPECT_EQ(input.pressedObject(), nullptr);
  EXPECT_TRUE(journal.empty());
}

TEST_F(Input, PressOnAButtonAndReleaseElsewhereIsNoClick) {
  Drag(input, {150, 150}, {700, 700}, 3);
  input.Poll(&scene);
  EXPECT_EQ(clicks, 0);
  // A release with no press behind it is nothing.
  input.PointerUp({160, 160});
  input.Poll(&scene);
  EXPECT_EQ(clicks, 0);
  // Sliding off and back on before the release still clicks.
  input.PointerDown({150, 150});
  // Where the release lands decides the click, not the path taken: 160, 160 is on the button
  // again.
  input.PointerMove({700, 700});
  input.PointerMove({160, 160});
  input.PointerUp({160, 160});
  input.Poll(&scene);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Input, ANonInteractableButtonIsNotClicked) {
  button->interactable = false;
  Tap(input, {150, 150});
  input.Poll(&scene);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(picks, 0);  // it still takes the press: a greyed-out button is no hole in the UI

  button->interactable = true;
  // The button itself is interactable here; a group on its parent is enough to switch it off.
  canvas->AddComponent<CanvasGroup>()->interactable = false;
  Tap(input, {150, 150});
  input.Poll(&scene);
  EXPECT_EQ(clicks, 0);

  // Turned off while held: the release does not click.
  canvas->GetComponent<CanvasGroup>()->interactable = true;
  input.PointerDown({150, 150});
  input.Poll(&scene);
  EXPECT_TRUE(button->isPressed());
  button->interactable = false;
  input.PointerUp({150, 150});
  input.Poll(&scene);
  EXPECT_EQ(clicks, 0);
}

TEST_F(Input, ACanvasGroupThatDoesNotBlockRaycastsLetsPressesThrough) {
  GameObject* overlay = MakeImageBox("Overlay", canvas, 0, 0, 1080, 1920);
  auto* group = overlay->AddComponent<CanvasGroup>();
  // The overlay covers the whole canvas and has nothing that reacts to a press, yet it still keeps
  // the tap from the button.
  Tap(input, {150, 150});
  input.Poll(&scene);
  EXPECT_EQ(clicks, 0);

  group->blocksRaycasts = false;
  Tap(input, {150, 150});
  Tap(input, {500, 1500});
  input.Poll(&scene);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"Down@500,1500", "Up@500,1500", "Click@500,1500"}));
}

TEST_F(Input, ATapOnAToggleFlipsItAndADragSetsASlider) {
  auto* toggle = MakeImageBox("Sound", canvas, 100, 400, 100, 100)->AddComponent<Toggle>();
  std::vector<bool> changes;
  toggle->onValueChanged.AddListener([&changes](bool on) { changes.push_back(on); });
  // The first change is to false, so the toggle starts out on.
  Tap(input, {150, 450});
  Tap(input, {150, 450});
  input.Poll(&scene);
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));

  auto* slider = MakeImageBox("Volume", canvas, 100, 600, 400, 50)->AddComponent<Slider>();
  // The track runs from x = 100 to 500, so ending at 400 gives (400 - 100) / 400 = 0.75.
  Drag(input, {200, 620}, {400, 620}, 4);
  input.Poll(&scene);
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  Drag(input, {400, 620}, {1000, 1000}, 2);  // dragged past its end: clamped
  input.Poll(&scene);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(Input, AKeyDownIsVisibleForOneFrameOnly) {
  input.KeyDown(Key::Escape);
  EXPECT_FALSE(input.GetKeyDown(Key::Escape));  // not before the Poll that hands it out
  input.Poll(&scene);
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
  EXPECT_FALSE(input.GetKeyDown(Key::A));
  input.KeyDown(KeyForLetter('q'));
  input.Poll(&scene);
  EXPECT_FALSE(input.GetKeyDown(Key::Escape));
  EXPECT_TRUE(input.GetKeyDown(Key::Q));
  input.Poll(&scene);
  EXPECT_FALSE(input.GetKeyDown(Key::Q));
}

TEST_F(Input, AReceiverDestroyedWhileHeldGetsNothingMore) {
  input.PointerDown({450, 1450});
  input.Poll(&scene);
  // The receiver goes away between two polls while it still holds the press, so the later move and
  // release must not reach it. The journal belongs to the fixture and can still be read.
  scene.Destroy(plug);
  scene.FreeDestroyed();
  input.PointerMove({500, 1500});
  input.PointerUp({500, 1500});
  input.Poll(&scene);
  EXPECT_EQ(journal, (std::vector<std::string>{"Down@450,1450"}));
  EXPECT_FALSE(input.pointerHeld());
}

TEST_F(Input, EventsQueuedByAHandlerWaitForTheNextPoll) {
  // Each click queues another tap. Delivered within the same Poll, these would keep it from ever
  // finishing.
  button->onClick.AddListener([this] { Tap(input, {150, 150}); });
  Tap(input, {150, 150});
  input.Poll(&scene);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(input.queuedEventCount(), 2);
  input.Poll(&scene);
  EXPECT_EQ(clicks, 2);
}

TEST_F(Input, PollWithoutASceneStillAsksTheWorld) {
  InputSystem::SetMain(&input);
  EXPECT_EQ(InputSystem::Main(), &input);
  Tap(*InputSystem::Main(), {500, 1500});
  // With no scene there is no UI to hit, so the press goes straight to worldPicker.
  input.Poll(nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"Down@500,1500", "Up@500,1500", "Click@500,1500"}));
  // The main pointer outlives the test while the fixture's input does not, so it is cleared here.
  InputSystem::SetMain(nullptr);
}

}  // namespace
