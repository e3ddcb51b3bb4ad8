#pragma once
// The drag handler of a plug: places it in its start socket, lifts it on press, lets it
// follow the finger and on release glides it into the nearest free socket, counting a move.
// The destination socket is taken at release, so a second plug released during the glide
// cannot land in it too; arrival marks it occupied as before, and a press mid-glide frees it.
// While held, the plug stays where the finger put it even when the board it belongs to moves
// beneath a still finger, and the drop is aimed from where the finger lets go, as the camera
// sees it then. Once the move limit is spent no plug can be picked up.
#include "engine/base/Math.h"
#include "engine/input/PointerReceiver.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/FieldRegistry.h"

class Holder;
class LevelController;
class Plug;

class Controller : public engine::Component, public engine::PointerReceiver {
 public:
  SJ_COMPONENT(Controller);

  engine::Vec3 offset{0, 0, 0};
  engine::Vec3 screenPoint{0, 0, 0};
  engine::Vec3 startPos{0, 0, 0};
  engine::Ref<engine::RigidBody> rb;
  bool isDrag = false;
  bool isComplete = false;
  bool canDrag = false;
  int placementID = 0;
  int startPlacement = 0;
  engine::Ref<LevelController> available;
  engine::Ref<Plug> plug;

  void Init(int placement);
  void ResetPosition();
  void ResetPositionAnimated();
  // The column correction: n when startPlacement is a multiple of the board's n columns, else 0.
  int StartPlacement();
  // The release destination; also sets placementID.
  engine::Vec3 ChooseNearest();
  // The local start-grid position of socket number p on a board of `difficulty`.
  static engine::Vec3 GridPosition(int p, int difficulty);

  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnDrag(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;

  // Released and not yet arrived in its socket.
  bool IsGliding() const { return gliding; }

 protected:
  void LateUpdate() override;

 private:
  // Puts the plug under the finger at screen point `pointer`, keeping the gap taken at the press.
  void FollowPointer(engine::Vec2 pointer);
  int BoardDifficulty() const;
  // Socket `number` of this plug's board; none (with the board's warning) when out of range.
  Holder* SocketOf(int number) const;
  // The release glide has reached its socket: record the match and judge the board.
  void Arrive();
  // The lowering has ended: the plug sits in its socket.
  void Seat();

  bool gliding = false;
  // Where the finger last put the plug, in the world: the board may move beneath a still finger.
  engine::Vec3 heldAt{0, 0, 0};
};
