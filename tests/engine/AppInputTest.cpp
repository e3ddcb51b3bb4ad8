// The whole press road through the application: input queued by a front-end is dispatched
// in the frame's input step, to UI first and else to colliders through the main camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerReceiver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/TestApp.h"

using namespace engine;
using testing_support::MakeApp;

namespace {

// A world object that notes the pointer events it receives, as a plug's drag handler would.
class Grabbable : public Component, public PointerReceiver {
 public:
  std::vector<std::string> events;
  void OnPointerDown(const PointerEvent&) override { events.push_back("down"); }
  void OnDrag(const PointerEvent&) override { events.push_back("drag"); }
  void OnPointerUp(const PointerEvent&) override { events.push_back("up"); }
};

struct BoardScene {
  Grabbable* plug;
  GameObject* canvas;
};

// A camera at the origin looking along +z at a box five units away, and an empty canvas.
BoardScene Build(HeadlessApp& app) {
  Scene& scene = app.scene();
  GameObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->AddComponent<Camera>()->isMain = true;
  GameObject* plugObject = scene.CreateObject("Plug");
  plugObject->transform().SetPosition({0, 0, 5});
  plugObject->AddComponent<BoxCollider>();
  BoardScene board{plugObject->AddComponent<Grabbable>(), scene.CreateObject("Canvas")};
  board.canvas->AddComponent<Canvas>();
  return board;
}

GameObject* FullScreenImage(HeadlessApp& app, GameObject* canvas, const char* name) {
  GameObject* object = app.scene().CreateObject(name, &canvas->transform());
  auto* rect = object->AddComponent<RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  object->AddComponent<Image>();
  return object;
}

}  // namespace

TEST(AppInput, APressThatMissesTheUiGoesToTheColliderUnderIt) {
  auto app = MakeApp("app-input-world");
  BoardScene board = Build(*app);
  const Vec2 centre(app->display().width() / 2.0f, app->display().height() / 2.0f);
  Drag(app->input(), centre, centre + Vec2(200, 0), 3);
  app->AdvanceFrame();
  EXPECT_EQ(board.plug->events, (std::vector<std::string>{"down", "drag", "drag", "drag", "up"}));

  // A corner of the screen sees no collider: nothing receives it.
  board.plug->events.clear();
  Tap(app->input(), {5, 5});
  app->AdvanceFrame();
  EXPECT_TRUE(board.plug->events.empty());
}

TEST(AppInput, TheInputBlockerSwallowsPressesMeantForButtonsAndTheBoard) {
  auto app = MakeApp("app-input-blocker");
  BoardScene board = Build(*app);
  GameObject* buttonObject = FullScreenImage(*app, board.canvas, "Button");
  int clicks = 0;
  buttonObject->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
  const Vec2 centre(app->display().width() / 2.0f, app->display().height() / 2.0f);

  Tap(app->input(), centre);
  app->AdvanceFrame();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(board.plug->events.empty()) << "the button above the board took the press";

  GameObject* blocker = FullScreenImage(*app, board.canvas, "Blocker");  // last child: on top
  Tap(app->input(), centre);
  app->AdvanceFrame();
  EXPECT_EQ(clicks, 1);
  blocker->SetActive(false);
  buttonObject->SetActive(false);
  Tap(app->input(), centre);
  app->AdvanceFrame();
  EXPECT_EQ(board.plug->events, (std::vector<std::string>{"down", "up"}));
}
