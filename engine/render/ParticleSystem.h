#pragma once
// Sparks and notes that fly off an instrument when its set connects. Particles are born at the
// emitter's position, fly off along its local +z within `spreadAngle` degrees, live in world
// space (moving the emitter does not drag live ones along) and are simulated in Update on the
// game clock, so they freeze when the time scale is 0.
//
// Play starts emitting (and fires `burstCount` at once); Stop ends emission but lets the live
// particles run out their lifetime; Clear removes them.
//
// Particles are only ever seen: their directions come from VisualRandom, never from the game's
// Random, and while no frame is drawn (a headless game, SetDrawn(false)) systems keep whether
// they emit but make and move no particles at all.
#include <array>
#include <vector>

#include "engine/render/Particle.h"
#include "engine/scene/FieldRegistry.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  SJ_COMPONENT(ParticleSystem);

  bool playOnAwake = true;
  float rate = 10;            // particles per second while emitting
  int burstCount = 0;         // particles fired at once by Play
  float lifetime = 1;         // seconds
  float startSpeed = 1;       // units per second
  float startSize = 0.1f;
  float spreadAngle = 25;     // degrees off the emitter's +z
  Vec3 gravity{0, 0, 0};      // acceleration, world units per second squared
  int maxParticles = 500;
  // Two keys, at birth and at death, blended linearly over each particle's life.
  std::array<float, 2> sizeOverLife{1, 1};  // times startSize
  std::array<Color, 2> colorOverLife{Color::White(), Color::White()};

  void Play();
  void Stop() { emitting_ = false; }
  void Clear() { particles_.clear(); }
  // Fires `count` particles now, whether emitting or not (never past maxParticles).
  void Emit(int count);

  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // One step of `deltaTime` game seconds; Update calls it with the game clock's delta.
  void Simulate(float deltaTime);

  // Whether anything draws the frames: the application says so once its renderer is known.
  static void SetDrawn(bool drawn);
  static bool Drawn();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Refresh(Particle& particle) const;

  std::vector<Particle> particles_;
  double owed_ = 0;  // fractional particles carried to the next step
  bool emitting_ = false;
};

}  // namespace engine
