/*
 * Pairs each body setting's text name with its member for the field registry, so renaming a member
 * can leave its registered name unchanged.
 */
#include "engine/physics/RigidBody.h"

namespace engine {

SJ_REGISTER_COMPONENT(RigidBody, "RigidBody") {
  fields.Add("mass", &RigidBody::mass);
  fields.Add("drag", &RigidBody::drag);
  fields.Add("angularDrag", &RigidBody::angularDrag);
  fields.Add("useGravity", &RigidBody::useGravity);
  fields.Add("isKinematic", &RigidBody::isKinematic);
  fields.Add("freezePosition", &RigidBody::freezePosition);
  fields.Add("freezeRotation", &RigidBody::freezeRotation);
}

}  // namespace engine
