#pragma once
// Placement in the hierarchy: local position, rotation and scale relative to the parent, the
// derived world placement, and the ordered list of children. Every GameObject has exactly one,
// as its first component. Child order is the sibling order every depth-first query follows.
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform : public Component {
 public:
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 position);
  void SetLocalRotation(Quat rotation);
  void SetLocalEulerAngles(Vec3 eulerDegrees) { SetLocalRotation(QuatFromEuler(eulerDegrees)); }
  void SetLocalScale(Vec3 scale);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  // World scale as the product of the local scales up the chain (rotations ignored).
  Vec3 lossyScale() const;
  void SetPosition(Vec3 worldPosition);
  void SetRotation(Quat worldRotation);
  void SetEulerAngles(Vec3 eulerDegrees) { SetRotation(QuatFromEuler(eulerDegrees)); }
  const Mat4& localToWorld() const;
  Vec3 TransformPoint(Vec3 localPoint) const;
  Vec3 InverseTransformPoint(Vec3 worldPoint) const;

  Transform* parent() const { return parent_; }
  // Moves this object under `newParent` (null: the scene root), as its last child. With
  // `worldPositionStays` the world placement is kept and the local values recomputed;
  // without it the local values are kept and the object moves with its new parent.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A descendant by a slash-separated path of names ("Sockets/Socket3"); null when missing.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

 private:
  friend class GameObject;
  friend class Scene;

  void MarkWorldDirty();
  std::vector<Transform*>& SiblingList() const;
  void DetachFromParent();

  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_ = glm::identity<Quat>();
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Mat4 localToWorld_{1.0f};
  mutable Quat worldRotation_ = glm::identity<Quat>();
  mutable bool worldDirty_ = true;
};

}  // namespace engine
