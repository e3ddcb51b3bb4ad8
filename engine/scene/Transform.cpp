/*
 * Stores each object's local placement and works out its world matrix and rotation on demand.
 * Setters write local values and mark the subtree dirty; the first world read recomputes what it
 * needs, parents first. Reparenting and reordering edit either the parent's child list or the
 * scene's root list, then raise the scene's hierarchy version so cached queries are rebuilt. Both
 * lists hold plain pointers, as the scene owns the objects.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

void Transform::SetLocalPosition(Vec3 position) {
  localPosition_ = position;
  MarkWorldDirty();
}

void Transform::SetLocalRotation(Quat rotation) {
  localRotation_ = glm::normalize(rotation);
  MarkWorldDirty();
}

void Transform::SetLocalScale(Vec3 scale) {
  localScale_ = scale;
  MarkWorldDirty();
}

// Stopping early relies on a clean transform never sitting below a dirty one. localToWorld keeps
// that true by refreshing the parent before it clears its own flag.
void Transform::MarkWorldDirty() {
  if (worldDirty_) return;  // descendants of a dirty transform are dirty already
  worldDirty_ = true;
  for (Transform* child : children_) child->MarkWorldDirty();
}

const Mat4& Transform::localToWorld() const {
  if (worldDirty_) {
    // Scale applies first, then rotation, then translation: with position (1,0,0), no rotation and
    // scale 2, local point (1,0,0) lands at (3,0,0).
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    if (parent_) {
      localToWorld_ = parent_->localToWorld() * local;
      worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
      localToWorld_ = local;
      worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
  }
  return localToWorld_;
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const {
  // Called for its side effect: it refreshes worldRotation_ when dirty.
  localToWorld();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 localPoint) const {
  return Vec3(localToWorld() * Vec4(localPoint, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 worldPoint) const {
  return Vec3(glm::inverse(localToWorld()) * Vec4(worldPoint, 1.0f));
}

// Converts into the parent's space first: under an unrotated parent at (10,0,0) with scale 2,
// world (14,0,0) is stored as local (2,0,0).
void Transform::SetPosition(Vec3 worldPosition) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(Quat worldRotation) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// An empty path returns this transform, and empty segments are skipped, so "a//b" means "a/b". The
// first child with a matching name is taken without backtracking: if two children are named "a"
// and just the second holds "b", "a/b" gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (name.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->gameObject().name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

// A transform counts as its own child here, which is how SetParent also refuses to parent an
// object to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* up = this; up; up = up->parent_) {
    if (up == &ancestor) return true;
  }
  return false;
}

// Returns the real list, not a copy, so a caller that edits it must also call HierarchyChanged.
// For a root, that is the scene's own root list.
std::vector<Transform*>& Transform::SiblingList() const {
  if (parent_) return parent_->children_;
  return const_cast<std::vector<Transform*>&>(gameObject().scene()->roots());
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>& siblings = SiblingList();
  const auto found = std::find(siblings.begin(), siblings.end(), this);
  return found == siblings.end() ? 0 : static_cast<int>(found - siblings.begin());
}

// The index counts positions after this transform is taken out: in [A,B,C], moving A to 1 gives
// [B,A,C]. Out-of-range values clamp to the ends, which SetAsLastSibling relies on.
void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>& siblings = SiblingList();
  const auto found = std::find(siblings.begin(), siblings.end(), this);
  if (found == siblings.end()) return;  // destroyed: no longer in the hierarchy
  siblings.erase(found);
  const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + clamped, this);
  gameObject().scene()->HierarchyChanged();  // depth-first queries follow sibling order
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

// Leaves the transform in no list at all. SetParent adds it to its new list straight after;
// Scene::Destroy leaves it out so lookups skip it.
void Transform::DetachFromParent() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    gameObject().scene()->HierarchyChanged();
  } else if (Scene* home = gameObject().scene()) {
    home->RemoveRoot(this);
  }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (gameObject().isDestroying()) return;
  if (newParent && newParent->gameObject().scene() != gameObject().scene()) {
    Log::Error("SetParent: '" + gameObject().name() + "' and '" + newParent->gameObject().name() +
               "' are in different scenes");
    return;
  }
  // A cycle would make every walk up parent_ endless.
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Error("SetParent: '" + newParent->gameObject().name() + "' is '" + gameObject().name() +
               "' or one of its children");
    return;
  }
  // Read before detaching, since all three depend on the old parent.
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();

  DetachFromParent();
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(this);
    gameObject().scene()->HierarchyChanged();
  } else {
    gameObject().scene()->AddRoot(this);
  }

  if (worldPositionStays) {
    // Fields are written directly because the dirty walk below covers all three at once.
    localPosition_ = newParent ? newParent->InverseTransformPoint(worldPosition) : worldPosition;
    localRotation_ = newParent ? glm::normalize(glm::inverse(newParent->rotation()) * worldRotation)
                               : worldRotation;
    const Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3(1.0f);
    // World scale 6 under parent scale 2 becomes local 3. An axis where the parent's scale is 0
    // cannot be divided, so it takes the world value as is.
    localScale_ = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
  }
  worldDirty_ = false;  // force the walk below even if this node was already dirty
  MarkWorldDirty();
  gameObject().RefreshActivation();
}

}  // namespace engine
