#pragma once
// The rope that joins the plugs of a set: a Verlet chain of points in world space through two
// or more anchor objects. Each physics step is cut into `iterations` slices; in each, gravity
// and momentum move the free points, the anchors pin theirs (travelling to where the anchor
// objects are now), and one relaxation pass pulls every stretched segment back toward
// `segmentLength`. A rope only pulls: slack segments are left alone.
//
// Point count: between two consecutive anchors lie `pointsPerSpan` free points. When it is 0
// the count comes from the anchors' distance when the rope is built (the first step that finds
// every anchor alive; until then it waits unbuilt): just enough segments of `segmentLength` to
// cover it. An explicit count is how a designer gives a rope slack; the derived one makes it
// about as long as the gap. Either way a rope holds at most kMaxPoints points: a rope asked for
// more (a board scaled up a thousandfold, a count typed with too many zeros) has its spans
// thinned alike, so it stays cheap to step and draw.
//
// Simulation off (a board sliding in): the points follow the anchors rigidly and keep their
// shape; switching it back on starts from rest, so the slide puts no swing into the rope.
//
// A destroyed anchor lets go of its point, which from then on hangs like any other (a rope
// stays attached to the plugs that are left). With no anchor left the rope pauses where it is.
//
// Seen: a MeshRenderer on the rope's own object that has no mesh of its own (no shape, none
// supplied) is given the rope's tube, `tubeRadius` thick with `tubeSides` sides, in the
// object's own space, rebuilt in place (MeshTube.h) when it is next drawn or asked for after a
// step that moved the rope.
//
// Sleep. Most ropes of a board hang still most of the time, and stepping one costs as much at
// rest as in a swing. So a rope whose points have all moved slower than kRestSpeed for
// kStepsToSleep steps in a row, with its anchors held still, falls asleep: its steps then only
// look at the anchors. It wakes at the first change that could move it (an anchor moved, let
// go or replaced by one somewhere else, gravity, length, damping or iterations changed, the
// simulation switched, a rebuild) and goes on from the very points it slept in with the speed
// it had, which was next to none, so waking shows no jump. What the damping would still have
// taken off the last slow drift is left undone: a rope that fell asleep after a drop hangs
// within about 0.005 units (a plug is one unit across) of where it would have come to rest.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/physics/RopeLanes.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldRegistry.h"

namespace engine {

class Mesh;

class RopeSimulation : public Component {
 public:
  SJ_COMPONENT(RopeSimulation);

  static constexpr std::size_t kMaxPoints = 1024;
  // Scene units a second: a plug is one unit across, so a rope this slow creeps a twentieth of
  // a plug a second, on its way to a rest it reaches within a few thousandths.
  static constexpr float kRestSpeed = 0.05f;
  static constexpr int kStepsToSleep = 10;  // a fifth of a second of fixed steps

  std::vector<Ref<Transform>> anchors;
  float segmentLength = 0.1f;
  int pointsPerSpan = 0;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  float damping = 0.05f;  // share of each point's velocity lost per step, 0..1
  int iterations = 8;     // slices per step, one relaxation pass each; at least one
  float tubeRadius = 0.05f;
  int tubeSides = 8;

  // Advances the rope by one step of `dt` seconds. A changed number of anchors lays the rope
  // out afresh.
  void Step(float dt);
  bool simulating() const { return simulate_; }
  void SetSimulating(bool on);
  // Lays the rope out straight between the anchors again (a new board, a reset).
  void Rebuild();

  bool built() const { return lanes_.size() > 0; }
  // World positions, from the first anchor to the last; empty until built.
  const std::vector<Vec3>& points() const;
  // Changes whenever points() may have, so a body drawn along the rope is rebuilt only then.
  std::uint64_t revision() const { return revision_; }
  bool sleeping() const { return sleeping_; }
  // The index in points() that anchor `anchorIndex` pins.
  std::size_t anchorPoint(std::size_t anchorIndex) const { return pins_[anchorIndex].point; }
  // The length the rope has when no segment is stretched.
  float restLength() const;
  // The tube a MeshRenderer beside it draws, up to date with the points; null when nothing
  // shows the rope.
  const Mesh* tube();

 protected:
  void Start() override;

 private:
  // What an anchor holds: its point, where it was at the last step and where it is now. Kept
  // together because every slice of a step walks them all.
  struct Pin {
    std::size_t point = 0;  // index in points()
    std::size_t slot = 0;   // and where the lanes keep it
    Vec3 last{0.0f};
    Vec3 target{0.0f};
    bool held = false;  // the anchor is alive and pins its point
  };

  // What the rope's rest depends on besides its anchors, to tell a sleeping rope it changed.
  struct Settings {
    Vec3 gravity;
    float segmentLength;
    float damping;
    int iterations;
    friend bool operator==(const Settings&, const Settings&) = default;
  };

  void StepPoints(float dt);
  void RebuildTube();
  bool AnchorAlive(std::size_t anchorIndex) const;
  Settings CurrentSettings() const { return {gravity, segmentLength, damping, iterations}; }
  bool TryBuild();
  void WakeUp();
  void Simulate(float dt);
  // Counts the step of `dt` seconds just simulated toward sleep when no point moved faster
  // than kRestSpeed.
  void CheckRest(float dt);
  void FollowRigidly();
  // Pins each live anchor's point a share `t` of the way from its last position to its new one.
  void PinAt(float t);

  bool simulate_ = true;
  bool sleeping_ = false;
  int restSteps_ = 0;      // steps in a row at rest
  Settings sleptWith_{};   // the settings it fell asleep with
  std::uint64_t revision_ = 0;
  RopeLanes lanes_;                   // the points as the simulation steps them
  mutable std::vector<Vec3> points_;  // and as handed out, copied when asked after a change
  mutable bool pointsStale_ = false;
  std::vector<Pin> pins_;  // one per anchor, in order
  // Moves smaller than this (scene units, in the object's space; about a tenth of a pixel on a
  // phone) leave the tube as it is: a hanging rope never quite stops swaying.
  static constexpr float kTubeStill = 5e-4f;
  std::shared_ptr<Mesh> tube_;
  std::vector<Vec3> builtPoints_;  // the points the tube was last built on, in the object's space
  std::vector<Vec3> nextPoints_;
  bool builtTube_ = false;
  std::uint64_t builtRevision_ = 0;  // revision() the tube was last looked at for
  Mat4 stepWorld_{1.0f};   // the object's placement at the last step that moved the points
  Mat4 builtWorld_{1.0f};  // and at the step the tube was last looked at for
  float builtRadius_ = 0;
  int builtSides_ = 0;
};

}  // namespace engine
