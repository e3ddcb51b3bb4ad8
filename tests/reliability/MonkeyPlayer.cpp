#include "tests/reliability/MonkeyPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/app/headless/HeadlessApp.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/board/Controller.h"
#include "game/board/Holder.h"
#include "game/board/LevelController.h"
#include "game/board/Plug.h"
#include "game/core/GameManager.h"

namespace reliability {
namespace {

constexpr float kWidth = 1080;   // the canvas's reference size
constexpr float kHeight = 1920;

const engine::Canvas* RootCanvas(engine::HeadlessApp& app) {
  for (const engine::Canvas* canvas : app.scene().FindObjectsOfType<engine::Canvas>()) {
    if (canvas->isActiveAndEnabled() && canvas->isRoot()) return canvas;
  }
  return nullptr;
}

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// How much the monkey likes a button. Leaving the game ends a stretch of the run, and leaving or
// restarting a board cuts short a game that could have reached its result screen (a time trial
// lasts at least a minute): all are done, just not often.
double Appeal(const std::string& path) {
  if (path.find("Leave(Clone)/Panel/Confirm") != std::string::npos) return 0.1;
  if (EndsWith(path, "/Panel/Home") || EndsWith(path, "/Panel/Retry")) return 0.2;
  return 1.0;
}

}  // namespace

std::optional<engine::Vec2> MonkeyPlayer::ToScreen(engine::Vec2 reference) const {
  const engine::Canvas* canvas = RootCanvas(app_);
  if (!canvas) return std::nullopt;
  const engine::Rect area = canvas->ScreenRect();
  const float scale = canvas->ScaleFactor();
  return engine::Vec2{area.x + reference.x * scale, area.y + reference.y * scale};
}

std::optional<engine::Vec2> MonkeyPlayer::ToReference(engine::Vec2 screen) const {
  const engine::Canvas* canvas = RootCanvas(app_);
  if (!canvas || canvas->ScaleFactor() <= 0) return std::nullopt;
  const engine::Rect area = canvas->ScreenRect();
  const float scale = canvas->ScaleFactor();
  // Whole units: the line written is exactly the point played.
  return engine::Vec2{std::round((screen.x - area.x) / scale), std::round((screen.y - area.y) / scale)};
}

void MonkeyPlayer::Advance() {
  app_.AdvanceFrame();
  if (afterFrame_) afterFrame_();
}

void MonkeyPlayer::Pointer(const char* verb, engine::Vec2 reference, std::vector<std::string>& lines) {
  const std::optional<engine::Vec2> screen = ToScreen(reference);
  if (!screen) {
    // No canvas to place the point on: a script line would fail here, so wait instead.
    Frames(1, lines);
    return;
  }
  const std::string how = verb;
  lines.push_back(how + " " + std::to_string(static_cast<int>(reference.x)) + " " +
                  std::to_string(static_cast<int>(reference.y)));
  engine::InputSystem& input = app_.input();
  if (how == "tap") {
    input.PointerDown(*screen);
    Advance();
    input.PointerUp(*screen);
    held_.reset();
  } else if (how == "press") {
    input.PointerDown(*screen);
    held_ = reference;
  } else if (how == "move") {
    input.PointerMove(*screen);
    if (held_) held_ = reference;
  } else {
    input.PointerUp(*screen);
    held_.reset();
  }
  Advance();
}

void MonkeyPlayer::Frames(long count, std::vector<std::string>& lines) {
  lines.push_back("frames " + std::to_string(count));
  for (long frame = 0; frame < count && !app_.hasQuit(); ++frame) Advance();
}

engine::Vec2 MonkeyPlayer::RandomPoint() {
  return {static_cast<float>(std::uniform_int_distribution<int>(0, static_cast<int>(kWidth) - 1)(random_)),
          static_cast<float>(std::uniform_int_distribution<int>(0, static_cast<int>(kHeight) - 1)(random_))};
}

void MonkeyPlayer::MoveTo(engine::Vec2 goal, std::vector<std::string>& lines) {
  const engine::Vec2 from = held_.value_or(goal);
  const int steps = std::uniform_int_distribution<int>(1, 5)(random_);
  for (int step = 1; step <= steps; ++step) {
    const float t = static_cast<float>(step) / static_cast<float>(steps);
    Pointer("move", {std::round(from.x + (goal.x - from.x) * t), std::round(from.y + (goal.y - from.y) * t)}, lines);
  }
}

void MonkeyPlayer::Step(std::vector<std::string>& lines) {
  // A finger left down goes on: more moves, a wait, or the release.
  if (held_) {
    const int next = std::uniform_int_distribution<int>(0, 9)(random_);
    if (next < 3) {
      MoveTo(RandomPoint(), lines);
    } else if (next < 5) {
      Frames(std::uniform_int_distribution<int>(1, 90)(random_), lines);
    } else {
      Pointer("release", *held_, lines);
    }
    ++tally_["held finger"];
    return;
  }
  // What a player does most depends on the screen: on a live board mostly moves, elsewhere
  // mostly the buttons shown.
  const GameManager* game = GameManager::Instance();
  const bool playing = game && game->IsGameplay() && game->GetLevelController();
  using Action = void (MonkeyPlayer::*)(std::vector<std::string>&);
  static constexpr Action kActions[] = {&MonkeyPlayer::TapButton,   &MonkeyPlayer::DragPlug, &MonkeyPlayer::TapAnywhere,
                                        &MonkeyPlayer::DragAnywhere, &MonkeyPlayer::PressKey, &MonkeyPlayer::Wait,
                                        &MonkeyPlayer::SwitchAds};
  static constexpr double kPlaying[] = {8, 60, 6, 4, 6, 14, 2};
  static constexpr double kElsewhere[] = {40, 10, 16, 6, 8, 18, 2};
  const double* weights = playing ? kPlaying : kElsewhere;
  std::discrete_distribution<std::size_t> choose(weights, weights + std::size(kActions));
  (this->*kActions[choose(random_)])(lines);
}

void MonkeyPlayer::LiftFinger(std::vector<std::string>& lines) {
  if (held_) Pointer("release", *held_, lines);
}

void MonkeyPlayer::TapButton(std::vector<std::string>& lines) {
  struct Choice {
    engine::Vec2 centre;
    engine::Vec2 half;
    double weight;
  };
  std::vector<Choice> choices;
  for (const engine::Selectable* widget : app_.scene().FindObjectsOfType<engine::Selectable>()) {
    if (!widget->IsInteractable() || !engine::Canvas::RootOf(widget->gameObject())) continue;
    const engine::Rect rect = engine::RectTransform::ScreenRectOf(widget->gameObject());
    choices.push_back({{rect.x + rect.width / 2, rect.y + rect.height / 2},
                       {rect.width / 2, rect.height / 2},
                       Appeal(widget->gameObject().path())});
  }
  if (choices.empty()) {
    TapAnywhere(lines);
    return;
  }
  std::vector<double> weights;
  for (const Choice& choice : choices) weights.push_back(choice.weight);
  const Choice& chosen = choices[std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(random_)];
  // A button it does not much like is let be as often as it is disliked, also when it is the
  // only one (as on the in-game panels).
  if (!std::bernoulli_distribution(chosen.weight)(random_)) {
    TapAnywhere(lines);
    return;
  }
  // Anywhere in the middle of the button, not only its centre.
  std::uniform_real_distribution<float> spread(-0.6f, 0.6f);
  const engine::Vec2 screen{chosen.centre.x + chosen.half.x * spread(random_), chosen.centre.y + chosen.half.y * spread(random_)};
  const std::optional<engine::Vec2> reference = ToReference(screen);
  if (!reference) {
    Frames(1, lines);
    return;
  }
  Pointer("tap", *reference, lines);
  ++tally_["button"];
}

void MonkeyPlayer::DragPlug(std::vector<std::string>& lines) {
  const GameManager* game = GameManager::Instance();
  const LevelController* board = game ? game->GetLevelController() : nullptr;
  const engine::Camera* camera = engine::Camera::Main();
  std::vector<const Plug*> plugs;
  std::vector<const Holder*> sockets;
  if (board && camera) {
    for (const auto& plug : board->plugs) {
      if (plug && plug->gameObject().activeInHierarchy()) plugs.push_back(plug.get());
    }
    for (const auto& socket : board->holders) {
      if (socket) sockets.push_back(socket.get());
    }
  }
  if (plugs.empty() || sockets.empty()) {
    DragAnywhere(lines);
    return;
  }
  auto pick = [this](const auto& from) { return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random_)]; };
  // Mostly a move that brings the board nearer to solved, so boards get won and the result
  // screens come up: a plug out of place onto a free socket of its colour, or, when those are
  // all taken, a plug in the way off one of them. Otherwise any plug onto any socket.
  const Plug* plug = pick(plugs);
  const Holder* socket = pick(sockets);
  const bool aim = std::bernoulli_distribution(0.75)(random_);
  if (aim) {
    std::vector<const Plug*> astray;
    for (const Plug* candidate : plugs) {
      if (!candidate->IsMatch()) astray.push_back(candidate);
    }
    if (!astray.empty()) {
      plug = pick(astray);
      std::vector<const Holder*> wanted, free;
      for (const Holder* candidate : sockets) {
        if (!candidate->isAvailable) continue;
        free.push_back(candidate);
        if (candidate->needColor == plug->color) wanted.push_back(candidate);
      }
      if (!wanted.empty()) {
        socket = pick(wanted);
      } else if (!free.empty()) {
        // Whoever sits in a socket of this colour without matching it makes room, into a free
        // socket of its own colour if there is one.
        for (const Plug* other : astray) {
          const int seat = other->controller ? other->controller->placementID : 0;
          if (seat >= 1 && seat <= static_cast<int>(sockets.size()) && sockets[seat - 1]->needColor == plug->color) {
            plug = other;
            break;
          }
        }
        std::vector<const Holder*> own;
        for (const Holder* candidate : free) {
          if (candidate->needColor == plug->color) own.push_back(candidate);
        }
        socket = own.empty() ? pick(free) : pick(own);
      }
    }
  }

  const engine::Vec3 from = camera->WorldToScreenPoint(plug->transform().position());
  const engine::Vec3 to = camera->WorldToScreenPoint(socket->transform().position());
  const std::optional<engine::Vec2> start = ToReference({from.x, from.y});
  const std::optional<engine::Vec2> goal = ToReference({to.x, to.y});
  if (!start || !goal) {
    Frames(1, lines);
    return;
  }
  Pointer("press", *start, lines);
  MoveTo(*goal, lines);
  // Now and then the finger stays down; the next commands go on with it.
  if (std::bernoulli_distribution(0.85)(random_)) Pointer("release", *goal, lines);
  ++tally_[aim ? "plug towards solved" : "plug anywhere"];
}

void MonkeyPlayer::TapAnywhere(std::vector<std::string>& lines) {
  Pointer("tap", RandomPoint(), lines);
  ++tally_["tap anywhere"];
}

void MonkeyPlayer::DragAnywhere(std::vector<std::string>& lines) {
  Pointer("press", RandomPoint(), lines);
  MoveTo(RandomPoint(), lines);
  if (std::bernoulli_distribution(0.8)(random_)) Pointer("release", *held_, lines);
  ++tally_["drag anywhere"];
}

void MonkeyPlayer::PressKey(std::vector<std::string>& lines) {
  // Mostly the back key; now and then any other key the game knows.
  engine::Key key = engine::Key::Escape;
  if (std::bernoulli_distribution(0.25)(random_)) {
    key = static_cast<engine::Key>(
        std::uniform_int_distribution<int>(static_cast<int>(engine::Key::Enter), static_cast<int>(engine::Key::Z))(random_));
  }
  lines.push_back("key " + std::string(engine::EnumName(key)));
  app_.input().KeyDown(key);
  Advance();
  ++tally_[key == engine::Key::Escape ? "back key" : "other key"];
}

void MonkeyPlayer::Wait(std::vector<std::string>& lines) {
  const int roll = std::uniform_int_distribution<int>(0, 19)(random_);
  const int most = roll < 14 ? 30 : roll < 19 ? 120 : 600;
  Frames(std::uniform_int_distribution<int>(1, most)(random_), lines);
  ++tally_["wait"];
}

void MonkeyPlayer::SwitchAds(std::vector<std::string>& lines) {
  // Mostly videos that play; sometimes none, or one that fails.
  const int roll = std::uniform_int_distribution<int>(0, 9)(random_);
  const engine::AdMode mode = roll < 6 ? engine::AdMode::Ready : roll < 8 ? engine::AdMode::None : engine::AdMode::Fail;
  lines.push_back("ads " + std::string(engine::AdModeName(mode)));
  app_.services().ads().SetMode(mode);
  ++tally_["ads"];
}

}  // namespace reliability
