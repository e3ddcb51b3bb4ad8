#include "engine/physics/RopeSimulation.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshTube.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

SJ_REGISTER_COMPONENT(RopeSimulation, "RopeSimulation") {
  fields.Add("anchors", &RopeSimulation::anchors);
  fields.Add("segmentLength", &RopeSimulation::segmentLength);
  fields.Add("pointsPerSpan", &RopeSimulation::pointsPerSpan);
  fields.Add("gravity", &RopeSimulation::gravity);
  fields.Add("damping", &RopeSimulation::damping);
  fields.Add("iterations", &RopeSimulation::iterations);
  fields.Add("simulate", &RopeSimulation::simulate_);
  fields.Add("tubeRadius", &RopeSimulation::tubeRadius);
  fields.Add("tubeSides", &RopeSimulation::tubeSides);
}

void RopeSimulation::Start() {
  MeshRenderer* body = gameObject().GetComponent<MeshRenderer>();
  if (!body || body->mesh()) return;
  tube_ = std::make_shared<Mesh>();
  stepWorld_ = transform().localToWorld();
  // Built when drawn (or asked for), not after every step: a headless run draws nothing.
  body->SetMesh(tube_, [rope = Ref<RopeSimulation>(this)] {
    if (RopeSimulation* self = rope.get()) self->RebuildTube();
  });
}

const Mesh* RopeSimulation::tube() {
  RebuildTube();
  return tube_.get();
}

void RopeSimulation::RebuildTube() {
  if (!tube_) return;
  // A sleeping rope, or one whose anchors stood still, has the points it had: nothing to look at.
  if (builtTube_ && builtRevision_ == revision_ && builtWorld_ == stepWorld_ && builtRadius_ == tubeRadius &&
      builtSides_ == tubeSides) {
    return;
  }
  builtRevision_ = revision_;
  builtWorld_ = stepWorld_;
  points();  // brings points_ up to date with the lanes
  // In the object's space as it stood at the step, so the tube moves with its object between
  // a step and the frame that draws it, as it would had it been built at the step.
  const Mat4 toLocal = glm::inverse(stepWorld_);
  nextPoints_.resize(points_.size());
  bool moved = !builtTube_ || nextPoints_.size() != builtPoints_.size() || builtRadius_ != tubeRadius ||
               builtSides_ != tubeSides;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    nextPoints_[i] = Vec3(toLocal * Vec4(points_[i], 1.0f));
    if (!moved) {
      const Vec3 step = glm::abs(nextPoints_[i] - builtPoints_[i]);
      moved = std::max(step.x, std::max(step.y, step.z)) > kTubeStill;
    }
  }
  // A rope at rest (or carried along whole, as a board slides) keeps the tube it has, so a
  // backend has nothing to upload again.
  if (!moved) return;
  // The same number of points and sides make the same triangles: only the vertices move.
  const bool sameShape = builtTube_ && nextPoints_.size() == builtPoints_.size() && builtSides_ == tubeSides;
  builtPoints_.swap(nextPoints_);
  BuildTube(*tube_, builtPoints_, tubeRadius, tubeSides, sameShape ? TubeTriangles::Keep : TubeTriangles::Write);
  builtTube_ = true;
  builtRadius_ = tubeRadius;
  builtSides_ = tubeSides;
}

float RopeSimulation::restLength() const {
  return built() ? static_cast<float>(lanes_.size() - 1) * segmentLength : 0.0f;
}

const std::vector<Vec3>& RopeSimulation::points() const {
  if (pointsStale_) {
    lanes_.Store(points_);
    pointsStale_ = false;
  }
  return points_;
}

bool RopeSimulation::AnchorAlive(std::size_t anchorIndex) const {
  if (anchorIndex >= anchors.size()) return false;
  // Destroy marks the anchor at once but frees it only at the end of the frame; a plug that is
  // on its way out already lets go, so the rope never hangs from something no longer there.
  const Transform* anchor = anchors[anchorIndex].get();
  return anchor && !anchor->isDestroying();
}

void RopeSimulation::SetSimulating(bool on) {
  simulate_ = on;
  // Verlet velocity is the gap between the two positions: closing it starts the rope at rest.
  lanes_.Rest();
  WakeUp();
}

void RopeSimulation::WakeUp() {
  sleeping_ = false;
  restSteps_ = 0;
}

void RopeSimulation::Rebuild() {
  TryBuild();
  if (tube_) stepWorld_ = transform().localToWorld();
}

bool RopeSimulation::TryBuild() {
  WakeUp();
  ++revision_;
  points_.clear();
  pointsStale_ = false;
  lanes_.Assign(points_);
  pins_.clear();
  if (anchors.size() < 2 || !(segmentLength > 0.0f)) return false;
  for (std::size_t k = 0; k < anchors.size(); ++k) {
    if (!AnchorAlive(k)) return false;
    const Vec3 at = anchors[k]->position();
    pins_.push_back({.point = 0, .slot = 0, .last = at, .target = at, .held = false});
  }
  // Free points per span, each at most kMaxPoints: anchors far apart, or not at finite places,
  // ask for more points than an int holds.
  const std::size_t spans = anchors.size() - 1;
  std::vector<std::size_t> inner(spans);
  std::size_t asked = 0;
  for (std::size_t k = 0; k < spans; ++k) {
    float count = static_cast<float>(pointsPerSpan);
    if (pointsPerSpan <= 0) count = std::ceil(glm::length(pins_[k + 1].last - pins_[k].last) / segmentLength) - 1.0f;
    // A NaN count holds no comparison and takes the cap, as any unmeasurable gap would.
    inner[k] = kMaxPoints;
    if (count < static_cast<float>(kMaxPoints)) inner[k] = count > 0.0f ? static_cast<std::size_t>(count) : 0;
    asked += inner[k];
  }
  // Over the cap, every span gives up the same share of its points; the rope is then strung
  // tighter than asked, which its relaxation only pulls straighter.
  const std::size_t room = kMaxPoints > anchors.size() ? kMaxPoints - anchors.size() : 0;
  if (asked > room) {
    for (std::size_t& count : inner) count = count * room / asked;
  }
  for (std::size_t k = 0; k < spans; ++k) {
    const Vec3 from = pins_[k].last;
    const Vec3 to = pins_[k + 1].last;
    pins_[k].point = points_.size();
    points_.push_back(from);
    for (std::size_t i = 1; i <= inner[k]; ++i) {
      points_.push_back(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(inner[k] + 1)));
    }
  }
  pins_.back().point = points_.size();
  points_.push_back(pins_.back().last);
  lanes_.Assign(points_);
  for (Pin& pin : pins_) pin.slot = lanes_.SlotOf(pin.point);
  return true;
}

void RopeSimulation::Step(float dt) {
  const std::uint64_t before = revision_;
  StepPoints(dt);
  // Where the object stood when the points last moved: a tube built later from them is put in
  // that space. A rope asleep keeps the space it fell asleep in.
  if (tube_ && revision_ != before) stepWorld_ = transform().localToWorld();
}

void RopeSimulation::StepPoints(float dt) {
  if (!built() || anchors.size() != pins_.size()) {
    if (!TryBuild()) return;
  }
  // Whether anything that holds the rope changed since the last step: an anchor let go, or
  // one that holds is somewhere else now.
  bool moved = false;
  bool anyAnchor = false;
  for (std::size_t k = 0; k < pins_.size(); ++k) {
    Pin& pin = pins_[k];
    const bool alive = AnchorAlive(k);
    if (pin.held != alive) {
      moved = true;
      lanes_.SetFree(pin.point, !alive);
    }
    pin.held = alive;
    anyAnchor = anyAnchor || alive;
  }
  if (!anyAnchor) return;  // nothing holds it up any more: it would only fall forever
  for (std::size_t k = 0; k < pins_.size(); ++k) {
    Pin& pin = pins_[k];
    if (!pin.held) continue;
    pin.target = anchors[k]->position();
    if (pin.target != pin.last) moved = true;
  }
  if (!simulate_) {
    // Anchors that stand still carry nothing along.
    if (moved) {
      FollowRigidly();
      ++revision_;
    }
    return;
  }
  if (sleeping_) {
    if (!moved && CurrentSettings() == sleptWith_) return;
    WakeUp();
  }
  lanes_.Mark();
  Simulate(dt);
  pointsStale_ = true;
  ++revision_;
  if (moved) {
    restSteps_ = 0;
  } else {
    CheckRest(dt);
  }
}

void RopeSimulation::Simulate(float dt) {
  // The step is cut into one slice per relaxation pass. Gravity stretches a rope by what it
  // adds per integration, so many short slices of one pass each hold a hanging rope to well
  // under 1 % stretch, where the same passes on one long step let it stretch by about 5 %.
  const int slices = std::max(1, iterations);
  const float slice = dt / static_cast<float>(slices);
  const float keep = std::pow(1.0f - std::clamp(damping, 0.0f, 1.0f), 1.0f / static_cast<float>(slices));
  const Vec3 pull = gravity * (slice * slice);
  // Every other segment first, then the rest, alternating which half leads: segments of one
  // half share no point, so they can be relaxed side by side, and no end of the rope is
  // favoured the way a sweep from one end would favour it.
  for (int i = 0; i < slices; ++i) {
    lanes_.Integrate(keep, pull);
    // The anchors travel to where they are now across the slices rather than jumping there on
    // the first, so a quick drag does not whip the points next to them.
    PinAt(static_cast<float>(i + 1) / static_cast<float>(slices));
    lanes_.Relax(i % 2 == 0, segmentLength);
  }
}

void RopeSimulation::CheckRest(float dt) {
  // Over the whole step: within it the slices relax in alternating orders, which leaves even a
  // rope at rest trembling from one slice to the next.
  const bool still = !lanes_.MovedFurtherThan(kRestSpeed * dt);
  restSteps_ = still ? restSteps_ + 1 : 0;
  if (restSteps_ >= kStepsToSleep) {
    sleeping_ = true;
    sleptWith_ = CurrentSettings();
  }
}

void RopeSimulation::FollowRigidly() {
  points();  // brings points_ up to date, to be moved along
  // Each anchor's move since the last step; a lost anchor moves with the average of the rest.
  std::vector<Vec3> moved(pins_.size(), Vec3(0.0f));
  Vec3 sum(0.0f);
  int alive = 0;
  for (std::size_t k = 0; k < pins_.size(); ++k) {
    if (!pins_[k].held) continue;
    moved[k] = pins_[k].target - pins_[k].last;
    sum += moved[k];
    ++alive;
  }
  const Vec3 average = sum / static_cast<float>(alive);
  for (std::size_t k = 0; k < pins_.size(); ++k) {
    if (!pins_[k].held) moved[k] = average;
  }
  // Points between two anchors blend their moves, so a rope carried along with its board
  // (every anchor moving alike) is translated exactly and keeps its shape.
  for (std::size_t k = 0; k + 1 < pins_.size(); ++k) {
    const std::size_t first = pins_[k].point;
    const std::size_t span = pins_[k + 1].point - first;
    for (std::size_t i = first; i < first + span; ++i) {
      const float t = static_cast<float>(i - first) / static_cast<float>(span);
      points_[i] += glm::mix(moved[k], moved[k + 1], t);
    }
  }
  points_.back() += moved.back();
  for (Pin& pin : pins_) {
    if (!pin.held) continue;
    points_[pin.point] = pin.target;
    pin.last = pin.target;
  }
  // Carried along, not thrown: every point starts the next step at rest.
  for (std::size_t i = 0; i < points_.size(); ++i) lanes_.Place(i, points_[i]);
}

void RopeSimulation::PinAt(float t) {
  if (t >= 1.0f) {
    for (Pin& pin : pins_) {
      if (!pin.held) continue;
      lanes_.PlaceInSlot(pin.slot, pin.target);
      pin.last = pin.target;
    }
    return;
  }
  for (const Pin& pin : pins_) {
    if (pin.held) lanes_.PlaceInSlot(pin.slot, glm::mix(pin.last, pin.target, t));
  }
}

}  // namespace engine
