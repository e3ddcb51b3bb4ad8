#pragma once

namespace engine {

// Registers BoxCollider, SphereCollider, RigidBody and RopeSimulation with the field registry.
// Part of RegisterEngineComponents(); tests that load these from templates call it directly.
void RegisterPhysicsComponents();

}  // namespace engine
