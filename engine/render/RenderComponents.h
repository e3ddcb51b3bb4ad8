#pragma once
namespace engine {

// Registers Camera, Light, MeshRenderer and ParticleSystem with their template fields.
void RegisterRenderComponents();

}  // namespace engine
