/*
 * Plays a parsed script in the gaps between frames. Step runs lines until one needs a frame, then
 * returns true and takes up the same line on the next call; false means the script is over, and
 * Finish gives the status. Advance picks the work for a command, and started_ tells it whether
 * this is the line's first call or a later one. Deadlines, frame counts and the finger's gesture
 * carry a line across frames.
 */
#include "game/script/ScriptRunner.h"

#include <cstdio>

#include "engine/app/Application.h"
#include "engine/app/Screenshot.h"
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

ScriptRunner::ScriptRunner(engine::Application& app, const Script& script)
    : app_(app), script_(script), finger_(app), touch_(app) {}

bool ScriptRunner::Step() {
  if (over_) return false;
  // Lines that need no frame run one after another in the same call, so several expectations in a
  // row look at the game between the same two frames.
  while (next_ < script_.commands.size()) {
    const ScriptCommand& command = script_.commands[next_];
    // Tested only before a line begins. The line during which the game quits may still finish, and
    // a script whose last line quits the game succeeds; it is a following line that fails.
    if (!started_ && app_.hasQuit()) {
      failure_ = script_.Where(command) + ": the game quit at line " + std::to_string(quitAt_) +
                 ", so this line and those after it cannot run";
      over_ = true;
      return false;
    }
    const Line line = Advance(command);
    // Set after Advance, which reads it to recognise the first call, and cleared below once the
    // line is done.
    started_ = true;
    if (line == Line::NeedsFrame) return true;
    if (line == Line::Failed) {
      failure_ = script_.Where(command) + ": " + why_;
      over_ = true;
      return false;
    }
    ++linesRun_;
    if (app_.hasQuit()) quitAt_ = command.line;
    ++next_;
    started_ = false;
  }
  over_ = true;
  return false;
}

// A run cut short counts as a failure, even if every line so far succeeded. If Step had already
// ended the run, its result stands. The script's name alone serves as the place when there is no
// line left to point at.
int ScriptRunner::Finish() {
  if (!over_) {
    over_ = true;
    const std::string where =
        next_ < script_.commands.size() ? script_.Where(script_.commands[next_]) : script_.source;
    failure_ = where + ": the run was stopped before this line was over";
  }
  return failure_.empty() ? 0 : 1;
}

// Keeps the bare reason; Step puts the file and line in front of it.
ScriptRunner::Line ScriptRunner::Failed(std::string why) {
  why_ = std::move(why);
  return Line::Failed;
}

ScriptRunner::Line ScriptRunner::Advance(const ScriptCommand& command) {
  // Adapts work that is over in one call: an empty reason means done, anything else fails the
  // line.
  const auto once = [this](const std::string& why) { return why.empty() ? Line::Done : Failed(why); };
  switch (command.op) {
    case ScriptOp::Wait:
      // The deadline is fixed on the first call, in real time and not game time. A quit ends the
      // wait early, since waiting on would serve nothing.
      if (!started_) until_ = app_.clock().realTime() + command.seconds;
      return app_.clock().realTime() < until_ && !app_.hasQuit() ? Line::NeedsFrame : Line::Done;
    case ScriptOp::Frames:
      // "frames 3" returns NeedsFrame three times, counting down to 0; the fourth call is Done,
      // and Step moves on to the next line at once.
      if (!started_) framesLeft_ = command.frames;
      if (framesLeft_ <= 0 || app_.hasQuit()) return Line::Done;
      --framesLeft_;
      return Line::NeedsFrame;
    case ScriptOp::Tap:
    case ScriptOp::Press:
    case ScriptOp::Move:
    case ScriptOp::Release:
    case ScriptOp::Key:
    case ScriptOp::TapObject:
    case ScriptOp::DragPlug:
      return Gesture(command);
    case ScriptOp::WaitFor:
      return WaitFor(command);
    case ScriptOp::Ads:
      app_.services().ads().SetMode(command.ads);
      return Line::Done;
    case ScriptOp::Social:
      // A frame, as for a key: the next line finds the game hidden or shown.
      if (started_) return Line::Done;
      // The flag is turned round: "social hide" has gameShown false and so covers the game.
      app_.services().social().CoverGame(!command.gameShown);
      return Line::NeedsFrame;
    case ScriptOp::Expect:
    case ScriptOp::ExpectText:
      return once(Expect(command));
    case ScriptOp::ExpectState:
      return once(ExpectState(command));
    case ScriptOp::Dump: {
      std::string why;
      return once(WriteGameState(app_, command.file, &why) ? std::string() : why);
    }
    case ScriptOp::Screenshot: {
      std::string why;
      return once(engine::WriteScreenshot(app_, command.file, &why) ? std::string() : why);
    }
  }
  // Each ScriptOp returns from the switch above, so this answers only a value outside the enum.
  return Failed("this command cannot run");
}

// Lines that touch the screen: the first gap queues the first event (or fails before touching
// anything); each later gap queues the next event, until the frame after the last has run.
ScriptRunner::Line ScriptRunner::Gesture(const ScriptCommand& command) {
  if (started_) {
    if (finger_.Continue()) return Line::NeedsFrame;
    return Line::Done;
  }
  std::string why;
  engine::InputSystem& input = app_.input();
  switch (command.op) {
    case ScriptOp::TapObject:
      why = TapObject(command);
      break;
    case ScriptOp::DragPlug:
      why = DragPlug(command);
      break;
    case ScriptOp::Key:
      input.KeyDown(command.key);
      break;
    default: {
      engine::Vec2 at;
      // When the point cannot be converted, this leaves the switch with `why` set, so no event is
      // queued and the line fails.
      if (!touch_.FromCanvas(command.point, &at, &why)) break;
      if (command.op == ScriptOp::Tap) {
        finger_.TapAt(at);
      } else if (command.op == ScriptOp::Press) {
        input.PointerDown(at);
      } else if (command.op == ScriptOp::Move) {
        input.PointerMove(at);
      } else {
        input.PointerUp(at);
      }
    }
  }
  return why.empty() ? Line::NeedsFrame : Failed(why);
}

// UI objects and world objects are reached by a tap in different ways, so each kind has its own
// test. TapObject makes the same choice.
std::string ScriptRunner::WhyNotTappable(const engine::GameObject& object) const {
  return ScriptTouch::OnCanvas(object) ? finger_.WhyNotTappable(object) : finger_.WhyNotTappableInWorld(object);
}

std::string ScriptRunner::TapObject(const ScriptCommand& command) {
  std::string why;
  engine::GameObject* object = ObjectFinder::Find(app_.scene(), command.path, &why);
  if (!object) return why;
  return ScriptTouch::OnCanvas(*object) ? finger_.Tap(*object) : finger_.TapInWorld(*object);
}

ScriptRunner::Line ScriptRunner::WaitFor(const ScriptCommand& command) {
  if (!started_) until_ = app_.clock().realTime() + command.seconds;
  // Looked up every frame: the object may appear, or be replaced, while we wait.
  std::string why;
  const engine::GameObject* object = ObjectFinder::Find(app_.scene(), command.path, &why);
  if (object) why = WhyNotTappable(*object);
  // No reason means that the object was found and can take a tap. The line is then done without a
  // further frame, so a tap-object after it acts on the state just tested.
  if (why.empty()) return Line::Done;
  // The object is looked for before the time is checked, so a limit of 0 still gives it one
  // chance. Unlike in a plain wait, a quit here is a failure.
  if (app_.clock().realTime() < until_ && !app_.hasQuit()) return Line::NeedsFrame;
  char waited[32];
  // "%g" writes 10 as "10", where std::to_string would give "10.000000".
  std::snprintf(waited, sizeof waited, "%g", command.seconds);
  return Failed("waited " + std::string(waited) + " s for " + command.path + " to take a tap: " + why);
}

std::string ScriptRunner::DragPlug(const ScriptCommand& command) {
  const GameManager* game = GameManager::Instance();
  const LevelController* board = game ? game->GetLevelController() : nullptr;
  if (!board) return "there is no board on screen to drag a plug on";
  const int plugs = static_cast<int>(board->plugs.size());
  const int sockets = static_cast<int>(board->holders.size());
  // Only the upper bound needs a test, as the parser lets through no number below 1; that also
  // keeps the index, number - 1, from going negative.
  if (command.plug > plugs) {
    return "the board has " + std::to_string(plugs) + " plugs; there is no plug " + std::to_string(command.plug);
  }
  if (command.socket > sockets) {
    return "the board has " + std::to_string(sockets) + " sockets; there is no socket " + std::to_string(command.socket);
  }
  const Plug* plug = board->plugs[command.plug - 1].get();
  const Holder* socket = board->holders[command.socket - 1].get();
  // An entry can be null although its number is within the board's count, so both pointers are
  // tested before they are dereferenced.
  if (!plug) return "plug " + std::to_string(command.plug) + " of the board is gone";
  if (!socket) return "socket " + std::to_string(command.socket) + " of the board is gone";
  return finger_.Drag(*plug, *socket);
}

std::string ScriptRunner::Expect(const ScriptCommand& command) {
  std::string why;
  engine::GameObject* object = ObjectFinder::Find(app_.scene(), command.path, &why);
  if (!object) return why;
  // Shared by expect and expect-text, since the parser has set the property to "text" for the
  // latter.
  const std::optional<nlohmann::json> actual = ObjectProbe::Read(app_, *object, command.property, &why);
  if (!actual) return why;
  if (!ValueMatches(*actual, command.value)) {
    return "expected " + command.path + " " + command.property + " to be '" + command.value + "', it is " +
           ShowValue(*actual);
  }
  // Counted only once the value has matched; ScriptLaunch prints the total at the end.
  ++expectationsHeld_;
  return {};
}

std::string ScriptRunner::ExpectState(const ScriptCommand& command) {
  const nlohmann::json dump = DumpGameState(app_);
  nlohmann::json actual;
  try {
    // at() throws when a key or an index on the way is absent, and the catch turns that into a
    // failed line, so the exception does not leave the runner.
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
