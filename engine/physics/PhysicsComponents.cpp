/*
 * Runs the physics component types' own RegisterType functions in turn; a further type needs its
 * call added here.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/RopeSimulation.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsComponents() {
  BoxCollider::RegisterType();
  SphereCollider::RegisterType();
  RigidBody::RegisterType();
  RopeSimulation::RegisterType();
}

}  // namespace engine
