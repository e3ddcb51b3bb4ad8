/*
 * Emits particles from the object's position and moves them in world space until their lifetime
 * runs out. Update feeds the frame's time to Simulate, which ages and moves the live particles
 * before adding new ones; Play's burst and the steady rate both go through Emit, which enforces
 * the cap. One flag shared by all systems halts both emission and simulation.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/scene/Transform.h"

namespace engine {

SJ_REGISTER_COMPONENT(ParticleSystem, "ParticleSystem") {
  fields.Add("playOnAwake", &ParticleSystem::playOnAwake)
      .Add("rate", &ParticleSystem::rate)
      .Add("burstCount", &ParticleSystem::burstCount)
      .Add("lifetime", &ParticleSystem::lifetime)
      .Add("startSpeed", &ParticleSystem::startSpeed)
      .Add("startSize", &ParticleSystem::startSize)
      .Add("spreadAngle", &ParticleSystem::spreadAngle)
      .Add("gravity", &ParticleSystem::gravity)
      .Add("maxParticles", &ParticleSystem::maxParticles)
      .Add("sizeOverLife", &ParticleSystem::sizeOverLife)
      .Add("colorOverLife", &ParticleSystem::colorOverLife);
}

namespace {

bool particleFramesDrawn = true;

}  // namespace

void ParticleSystem::SetDrawn(bool drawn) {
  particleFramesDrawn = drawn;
}

bool ParticleSystem::Drawn() { return particleFramesDrawn; }

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(static_cast<float>(Clock::Main().deltaTime())); }

// Particles already alive stay, and calling this again fires another burst. Clearing `owed_` keeps
// a leftover fraction from an earlier run out of this one.
void ParticleSystem::Play() {
  emitting_ = true;
  owed_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Emit(int count) {
  const int room = std::max(0, maxParticles - particleCount());
  count = std::min(count, room);
  // A burst asked for while drawing is off is dropped, not saved for later.
  if (count <= 0 || !particleFramesDrawn) return;
  const Vec3 origin = transform().position();
  const Quat rotation = transform().rotation();
  const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
  for (int i = 0; i < count; ++i) {
    // Even over the spherical cap within `spread` of +z: cos of the angle off axis is uniform.
    const float cosOff = 1.0f - VisualRandom::Value() * (1.0f - std::cos(spread));
    // Rounding could take the difference just below 0, and the square root would then be NaN.
    const float sinOff = std::sqrt(std::max(0.0f, 1.0f - cosOff * cosOff));
    const float around = VisualRandom::Range(0.0f, 2.0f * glm::pi<float>());
    const Vec3 local(sinOff * std::cos(around), sinOff * std::sin(around), cosOff);
    Particle particle;
    particle.position = origin;
    particle.velocity = rotation * local * startSpeed;
    // Refresh divides by the lifetime, so it must not be 0.
    particle.lifetime = std::max(1e-4f, lifetime);
    Refresh(particle);
    particles_.push_back(particle);
  }
}

void ParticleSystem::Simulate(float deltaTime) {
  if (deltaTime <= 0 || !particleFramesDrawn) return;
  // Age first, so a particle's last frame is the one its lifetime runs out in.
  std::erase_if(particles_, [deltaTime](Particle& particle) {
    particle.age += deltaTime;
    return particle.age >= particle.lifetime;
  });
  for (Particle& particle : particles_) {
    particle.velocity += gravity * deltaTime;
    particle.position += particle.velocity * deltaTime;
    Refresh(particle);
  }
  // Emission comes after the move, so new particles spend this step at the origin with age 0.
  if (!emitting_ || rate <= 0) return;
  // At rate 30 and steps of 0.05 s, 1.5 are owed: one is emitted and 0.5 carried, so the next step
  // owes 2 and emits both.
  owed_ += static_cast<double>(rate) * deltaTime;
  // Sums of frame lengths drift by a few ulps; don't lose a particle to that.
  const double due = std::floor(owed_ + 1e-6);
  // The tolerance can round up past what is owed, hence the floor at 0. Particles the cap then
  // refuses are not owed again.
  owed_ = std::max(0.0, owed_ - due);
  Emit(static_cast<int>(due));
}

void ParticleSystem::Refresh(Particle& particle) const {
  const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
  particle.size = startSize * (sizeOverLife[0] + (sizeOverLife[1] - sizeOverLife[0]) * t);
  particle.color = Lerp(colorOverLife[0], colorOverLife[1], t);
}

}  // namespace engine
