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
// object's own space, rebuilt in place (MeshTube.h) after each step that moved it.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldRegistry.h"

namespace engine {

class Mesh;

class RopeSimulation : public Component {
 public:
  SJ_COMPONENT(RopeSimulation);

  static constexpr std::size_t kMaxPoints = 1024;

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

  bool built() const { return !points_.empty(); }
  // World positions, from the first anchor to the last; empty until built.
  const std::vector<Vec3>& points() const { return points_; }
  // The index in points() that anchor `anchorIndex` pins.
  std::size_t anchorPoint(std::size_t anchorIndex) const { return anchorPoints_[anchorIndex]; }
  // The length the rope has when no segment is stretched.
  float restLength() const;
  // The tube a MeshRenderer beside it draws; null when nothing shows the rope.
  const Mesh* tube() const { return tube_.get(); }

 protected:
  void Start() override;

 private:
  void StepPoints(float dt);
  void RebuildTube();
  bool AnchorAlive(std::size_t anchorIndex) const;
  bool TryBuild();
  void FollowRigidly();
  void Integrate(float dt, float keep);
  // Pins each live anchor's point a share `t` of the way from its last position to its new one.
  void PinAt(float t);
  void Relax(bool evenFirst);

  bool simulate_ = true;
  std::vector<Vec3> points_;
  std::vector<Vec3> previous_;
  std::vector<unsigned char> pinned_;
  std::vector<std::size_t> anchorPoints_;
  std::vector<Vec3> anchorLast_;    // each anchor's position at the previous step
  std::vector<Vec3> anchorTarget_;  // and where it is now
  // Moves smaller than this (scene units, in the object's space; about a tenth of a pixel on a
  // phone) leave the tube as it is: a hanging rope never quite stops swaying.
  static constexpr float kTubeStill = 5e-4f;
  std::shared_ptr<Mesh> tube_;
  std::vector<Vec3> builtPoints_;  // the points the tube was last built on, in the object's space
  std::vector<Vec3> nextPoints_;
  bool builtTube_ = false;
  float builtRadius_ = 0;
  int builtSides_ = 0;
};

}  // namespace engine
