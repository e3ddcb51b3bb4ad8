#include "game/board/Controller.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweener.h"
#include "game/board/BoardSettings.h"
#include "game/board/Holder.h"
#include "game/board/Celebration.h"
#include "game/board/LevelController.h"
#include "game/board/Plug.h"
#include "game/core/GameManager.h"
#include "game/effects/AudioManager.h"
#include "game/effects/Haptics.h"
#include "game/effects/ParticleManager.h"
#include "game/ui/UIGameplayMove.h"
#include "game/ui/UIManager.h"
#include "game/util/MDL.h"

SJ_REGISTER_COMPONENT(Controller, "Controller") {
  fields.Add("offset", &Controller::offset);
  fields.Add("screenPoint", &Controller::screenPoint);
  fields.Add("startPos", &Controller::startPos);
  fields.Add("rb", &Controller::rb);
  fields.Add("isDrag", &Controller::isDrag);
  fields.Add("isComplete", &Controller::isComplete);
  fields.Add("canDrag", &Controller::canDrag);
  fields.Add("placementID", &Controller::placementID);
  fields.Add("startPlacement", &Controller::startPlacement);
  fields.Add("available", &Controller::available);
  fields.Add("plug", &Controller::plug);
  fields.Operation("ResetPosition", &Controller::ResetPosition);
  fields.Operation("ResetPositionAnimated", &Controller::ResetPositionAnimated);
}

namespace {

constexpr float LIFT_HEIGHT = 1.0f;
constexpr float SEAT_HEIGHT = 0.5f;
constexpr float LIFT_TIME = 0.3f;
constexpr float GLIDE_TIME = 0.3f;
constexpr float RETRY_GLIDE_TIME = 0.5f;

int Columns(int difficulty) {
  switch (difficulty) {
    case static_cast<int>(DIFFICULTY::EASY):
      return 3;
    case static_cast<int>(DIFFICULTY::NORMAL):
      return 4;
    default:
      return 5;
  }
}

void PlugEffect(const char* name, engine::Vec3 plugWorld) {
  if (ParticleManager* particles = ParticleManager::Instance()) {
    particles->StartParticle(name, ParticleManager::PlugEffectPosition(plugWorld),
                             ParticleManager::PlugEffectRotation(), ParticleManager::PLUG_EFFECT_TIME);
  }
}

void PlaySound(SFX sfx) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(sfx);
}

// The world point under the pointer at the depth of `world`, as the main camera sees it.
bool PointerAtDepthOf(engine::Vec2 pointer, engine::Vec3 world, engine::Vec3& out) {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return false;
  const float depth = camera->WorldToScreenPoint(world).z;
  out = camera->ScreenToWorldPoint(engine::Vec3(pointer.x, pointer.y, depth));
  return true;
}

}  // namespace

engine::Vec3 Controller::GridPosition(int p, int difficulty) {
  const int n = Columns(difficulty);
  const int column = ((p - 1) % n + n) % n + 1;
  const int row = static_cast<int>(std::ceil(static_cast<double>(p) / n));
  const float c = static_cast<float>(column);
  const float r = static_cast<float>(row);
  switch (difficulty) {
    case static_cast<int>(DIFFICULTY::EASY):
      return {c - 2.0f, 0.5f, -3.0f - r};
    case static_cast<int>(DIFFICULTY::NORMAL):
      return {c - 2.5f, 0.5f, -2.5f - r};
    default:
      return {c - 3.0f, 0.5f, -2.0f - r};
  }
}

int Controller::BoardDifficulty() const {
  return available ? static_cast<int>(available->difficulty) : static_cast<int>(DIFFICULTY::EASY);
}

Holder* Controller::SocketOf(int number) const { return available ? available->Socket(number) : nullptr; }

void Controller::Init(int placement) {
  startPlacement = placement;
  rb = gameObject().GetComponent<engine::RigidBody>();
  engine::Transform* set = transform().parent();
  engine::Transform* board = set ? set->parent() : nullptr;
  available = board ? board->gameObject().GetComponent<LevelController>() : nullptr;
  if (!available) MDL::LogWarning(gameObject().path() + ": no LevelController two levels up; the plug has no sockets");
  ResetPosition();
}

void Controller::ResetPosition() {
  placementID = startPlacement;
  Holder* home = SocketOf(placementID);
  if (home) home->isAvailable = false;
  plug = gameObject().GetComponent<Plug>();
  if (home && plug) plug->MatchChecker(*home);
  transform().SetLocalPosition(GridPosition(startPlacement, BoardDifficulty()));
}

void Controller::ResetPositionAnimated() {
  // Back in its start socket, a plug that was still lifted is lifted no more: a later release
  // must not carry it off a socket it holds again.
  canDrag = false;
  placementID = startPlacement;
  Holder* home = SocketOf(placementID);
  if (home) home->isAvailable = false;
  engine::Tweener::Main().LocalMove(transform(), GridPosition(startPlacement, BoardDifficulty()), RETRY_GLIDE_TIME);
  // The match counts at once, so a retry's recheck sees the board as it will stand.
  plug = gameObject().GetComponent<Plug>();
  if (home && plug) plug->MatchChecker(*home);
}

int Controller::StartPlacement() {
  const int n = Columns(BoardDifficulty());
  return startPlacement % n == 0 ? n : 0;
}

engine::Vec3 Controller::ChooseNearest() {
  engine::Vec3 destination = startPos;
  float best = std::numeric_limits<float>::infinity();
  if (!available) return destination;
  const engine::Vec3 here = transform().position();
  const std::vector<engine::Ref<Holder>>& holders = available->holders;
  for (std::size_t i = 0; i < holders.size(); ++i) {
    const Holder* socket = holders[i].get();
    if (!socket) continue;
    const engine::Vec3 at = socket->transform().position();
    const engine::Vec3 gap = at - here;
    const float d = gap.x * gap.x + gap.y * gap.y + gap.z * gap.z;
    // Strictly nearer: a tie goes to the socket earlier in the list.
    if (d < best && socket->isAvailable) {
      placementID = static_cast<int>(i) + 1;
      destination = engine::Vec3(at.x, here.y, at.z);
      best = d;
    }
  }
  return destination;
}

void Controller::OnPointerDown(const engine::PointerEvent& event) {
  const GameManager& game = BoardSettings::Game();
  if (!game.IsGameplay()) return;
  // The last move is spent: the board waits for its verdict and no plug comes out again.
  if (available && available->LoseChecker()) return;
  if (game.Tutorial()) {
    if (UIManager* ui = UIManager::Instance()) ui->SetActiveTutorial(false);
  }
  const engine::Vec3 world = transform().position();
  engine::Vec3 pointer;
  screenPoint = PointerAtDepthOf(event.position, world, pointer) ? pointer - world : engine::Vec3(0, 0, 0);
  startPos = world;

  engine::Tweener& tweener = engine::Tweener::Main();
  tweener.Kill(&transform());
  tweener.MoveY(transform(), LIFT_HEIGHT, LIFT_TIME).SetEase(engine::Ease::Linear);
  Haptics::Vibrate(Haptics::TAP_MS);
  if (Holder* socket = SocketOf(placementID)) socket->isAvailable = true;
  PlugEffect(ParticleManager::UNPLUG_EFFECT, world);
  PlaySound(SFX::UNPLUG);
  // The set is judged again only after the drop.
  plug = gameObject().GetComponent<Plug>();
  if (plug) plug->IsMatch(false);
  // A press mid-glide stopped the glide: the plug is in the hand again.
  gliding = false;
  heldAt = world;
  canDrag = true;
}

void Controller::FollowPointer(engine::Vec2 pointer) {
  const engine::Vec3 world = transform().position();
  engine::Vec3 under;
  if (!PointerAtDepthOf(pointer, world, under)) return;
  // Across the board only: the height belongs to the lift.
  transform().SetPosition(engine::Vec3(under.x - screenPoint.x, world.y, under.z - screenPoint.z));
  heldAt = transform().position();
}

void Controller::OnDrag(const engine::PointerEvent& event) {
  if (!BoardSettings::Game().IsGameplay() || !canDrag) return;
  FollowPointer(event.position);
}

void Controller::LateUpdate() {
  // Moves arrive only when the finger moves. A finger held still over a board that is still
  // sliding in must not see the plug, a child of that board, carried away from under it: the
  // plug is put back where the finger left it.
  if (!canDrag || !BoardSettings::Game().IsGameplay()) return;
  const engine::InputSystem* input = engine::InputSystem::Main();
  if (!input || !input->pointerHeld() || input->pressedObject() != &gameObject()) return;
  const engine::Vec3 carried = transform().position();
  transform().SetPosition(engine::Vec3(heldAt.x, carried.y, heldAt.z));
}

void Controller::OnPointerUp(const engine::PointerEvent& event) {
  if (!BoardSettings::Game().IsGameplay() || !canDrag) return;
  // Aimed from where the finger lets go, wherever the board has moved since its last move.
  FollowPointer(event.position);
  canDrag = false;
  isDrag = false;
  isComplete = false;
  engine::Tweener& tweener = engine::Tweener::Main();
  tweener.Kill(&transform());
  const engine::Vec3 destination = ChooseNearest();
  // Taken now, not on arrival: a plug released during this glide must not pick the same socket.
  if (Holder* socket = SocketOf(placementID)) socket->isAvailable = false;
  // Aimed in the set's own space: a board still sliding into place carries the glide along, so
  // the plug lands on its socket and not where the socket was at the release.
  const engine::Transform* set = transform().parent();
  const engine::Vec3 local = set ? set->InverseTransformPoint(destination) : destination;
  gliding = true;
  tweener.LocalMove(transform(), local, GLIDE_TIME).SetEase(engine::Ease::Linear).OnComplete([this] { Arrive(); });
  if (GameManager* live = BoardSettings::Live()) {
    live->TotalMoves(live->TotalMoves() + 1);
    if (UIManager* ui = UIManager::Instance()) {
      if (ui->uiGameplayMove) ui->uiGameplayMove->UpdateUIGameplay();
    }
  }
}

void Controller::Arrive() {
  gliding = false;
  Holder* socket = SocketOf(placementID);
  if (socket) socket->isAvailable = false;
  plug = gameObject().GetComponent<Plug>();
  if (socket && plug) plug->MatchChecker(*socket);
  if (GameManager* live = BoardSettings::Live()) live->FinishGame();
  engine::Tweener::Main().MoveY(transform(), SEAT_HEIGHT, LIFT_TIME).SetEase(engine::Ease::Linear).OnComplete([this] {
    Seat();
  });
}

void Controller::Seat() {
  if (plug) plug->Pop();
  // The seat that finds the board solved starts its celebration (once per board).
  if (available && available->WinChecker()) Celebration::Play(*available);
  PlugEffect(ParticleManager::PLUG_EFFECT, transform().position());
  PlaySound(SFX::PLUG);
  Haptics::Vibrate(Haptics::TAP_MS);
}
