#include "game/script/ScriptRunner.h"

#include <cstdio>

#include "engine/app/headless/HeadlessApp.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/EnumNames.h"
#include "engine/services/Services.h"
#include "game/board/Holder.h"
#include "game/board/LevelController.h"
#include "game/board/Plug.h"
#include "game/core/GameManager.h"
#include "game/inspect/StateDump.h"
#include "game/script/ObjectFinder.h"
#include "game/script/ObjectProbe.h"
#include "game/script/ValueMatch.h"

ScriptRunner::ScriptRunner(engine::HeadlessApp& app, const Script& script)
    : app_(app), script_(script), finger_(app), touch_(app) {}

bool ScriptRunner::Run() {
  int quitAt = 0;
  for (const ScriptCommand& command : script_.commands) {
    if (app_.hasQuit()) {
      failure_ = script_.Where(command) + ": the game quit at line " + std::to_string(quitAt) +
                 ", so this line and those after it cannot run";
      return false;
    }
    if (const std::string why = Step(command); !why.empty()) {
      failure_ = script_.Where(command) + ": " + why;
      return false;
    }
    ++linesRun_;
    if (app_.hasQuit()) quitAt = command.line;
  }
  return true;
}

void ScriptRunner::RunSeconds(double seconds) {
  const double end = app_.clock().realTime() + seconds;
  while (app_.clock().realTime() < end && !app_.hasQuit()) app_.AdvanceFrame();
}

std::string ScriptRunner::Step(const ScriptCommand& command) {
  switch (command.op) {
    case ScriptOp::Wait:
      RunSeconds(command.seconds);
      return {};
    case ScriptOp::Frames:
      for (long frame = 0; frame < command.frames && !app_.hasQuit(); ++frame) app_.AdvanceFrame();
      return {};
    case ScriptOp::Tap:
    case ScriptOp::Press:
    case ScriptOp::Move:
    case ScriptOp::Release:
      return Point(command);
    case ScriptOp::TapObject:
      return TapObject(command);
    case ScriptOp::WaitFor:
      return WaitFor(command);
    case ScriptOp::DragPlug:
      return DragPlug(command);
    case ScriptOp::Key:
      app_.input().KeyDown(command.key);
      app_.AdvanceFrame();
      return {};
    case ScriptOp::Ads:
      app_.services().ads().SetMode(command.ads);
      return {};
    case ScriptOp::Social:
      // A frame, as for a key: the next line finds the game hidden or shown.
      app_.services().social().CoverGame(!command.gameShown);
      app_.AdvanceFrame();
      return {};
    case ScriptOp::Expect:
    case ScriptOp::ExpectText:
      return Expect(command);
    case ScriptOp::ExpectState:
      return ExpectState(command);
    case ScriptOp::Dump: {
      std::string why;
      return WriteGameState(app_, command.file, &why) ? std::string() : why;
    }
  }
  return "this command cannot run";
}

std::string ScriptRunner::Point(const ScriptCommand& command) {
  engine::Vec2 at;
  std::string why;
  if (!touch_.FromCanvas(command.point, &at, &why)) return why;
  engine::InputSystem& input = app_.input();
  switch (command.op) {
    case ScriptOp::Tap:
      input.PointerDown(at);
      app_.AdvanceFrame();
      input.PointerUp(at);
      break;
    case ScriptOp::Press:
      input.PointerDown(at);
      break;
    case ScriptOp::Move:
      input.PointerMove(at);
      break;
    default:
      input.PointerUp(at);
      break;
  }
  app_.AdvanceFrame();
  return {};
}

std::string ScriptRunner::WhyNotTappable(const engine::GameObject& object) const {
  return ScriptTouch::OnCanvas(object) ? finger_.WhyNotTappable(object) : finger_.WhyNotTappableInWorld(object);
}

std::string ScriptRunner::TapObject(const ScriptCommand& command) {
  std::string why;
  engine::GameObject* object = ObjectFinder::Find(app_.scene(), command.path, &why);
  if (!object) return why;
  return ScriptTouch::OnCanvas(*object) ? finger_.Tap(*object) : finger_.TapInWorld(*object);
}

std::string ScriptRunner::WaitFor(const ScriptCommand& command) {
  const double end = app_.clock().realTime() + command.seconds;
  std::string why;
  while (true) {
    // Looked up every frame: the object may appear, or be replaced, while we wait.
    const engine::GameObject* object = ObjectFinder::Find(app_.scene(), command.path, &why);
    if (object) why = WhyNotTappable(*object);
    if (why.empty()) return {};
    if (app_.clock().realTime() >= end || app_.hasQuit()) break;
    app_.AdvanceFrame();
  }
  char waited[32];
  std::snprintf(waited, sizeof waited, "%g", command.seconds);
  return "waited " + std::string(waited) + " s for " + command.path + " to take a tap: " + why;
}

std::string ScriptRunner::DragPlug(const ScriptCommand& command) {
  const GameManager* game = GameManager::Instance();
  const LevelController* board = game ? game->GetLevelController() : nullptr;
  if (!board) return "there is no board on screen to drag a plug on";
  const int plugs = static_cast<int>(board->plugs.size());
  const int sockets = static_cast<int>(board->holders.size());
  if (command.plug > plugs) {
    return "the board has " + std::to_string(plugs) + " plugs; there is no plug " + std::to_string(command.plug);
  }
  if (command.socket > sockets) {
    return "the board has " + std::to_string(sockets) + " sockets; there is no socket " + std::to_string(command.socket);
  }
  const Plug* plug = board->plugs[command.plug - 1].get();
  const Holder* socket = board->holders[command.socket - 1].get();
  if (!plug) return "plug " + std::to_string(command.plug) + " of the board is gone";
  if (!socket) return "socket " + std::to_string(command.socket) + " of the board is gone";
  return finger_.Drag(*plug, *socket);
}

std::string ScriptRunner::Expect(const ScriptCommand& command) {
  std::string why;
  engine::GameObject* object = ObjectFinder::Find(app_.scene(), command.path, &why);
  if (!object) return why;
  const std::optional<nlohmann::json> actual = ObjectProbe::Read(app_, *object, command.property, &why);
  if (!actual) return why;
  if (!ValueMatches(*actual, command.value)) {
    return "expected " + command.path + " " + command.property + " to be '" + command.value + "', it is " +
           ShowValue(*actual);
  }
  ++expectationsHeld_;
  return {};
}

std::string ScriptRunner::ExpectState(const ScriptCommand& command) {
  const nlohmann::json dump = DumpGameState(app_);
  nlohmann::json actual;
  try {
    actual = dump.at(nlohmann::json::json_pointer(command.path));
  } catch (const nlohmann::json::exception&) {
    return "the state dump has nothing at " + command.path;
  }
  if (!ValueMatches(actual, command.value)) {
    return "expected the state's " + command.path + " to be '" + command.value + "', it is " + ShowValue(actual);
  }
  ++expectationsHeld_;
  return {};
}
