/*
 * Runs a particle system inside a headless app and checks its particle list after a known number
 * of frames. The fixture tests share one pattern: set the emitter's public fields, start it with
 * Play or Emit, advance the clock, then read counts, ages, positions, velocities, sizes and
 * colours. Since each frame lasts 1/60 s, expected values can be worked out by hand from rate,
 * lifetime and gravity. The last tests leave that pattern to cover loading from a template, the
 * separate random stream and an app whose frames are not drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/asset/TemplateReader.h"
#include "engine/base/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "TestApp.h"

using namespace engine;

namespace {

// Frames are exactly 1/60 s on the headless clock.
class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = testing_support::MakeApp("particles");
    system_ = app_->scene().CreateObject("Sparks")->AddComponent<ParticleSystem>();
    // Awake already played it with the defaults; each test sets its own emitter up.
    system_->Stop();
    // Stop ends emission but leaves live particles in place, so Clear is needed as well for counts
    // to start from zero.
    system_->Clear();
    // Long enough that nothing expires in a test that keeps it; the tests about dying set a
    // shorter lifetime themselves.
    system_->lifetime = 100;
  }

  // Owns the scene that system_ points into, so system_ must not be used once this is reset.
  std::unique_ptr<HeadlessApp> app_;
  ParticleSystem* system_ = nullptr;
};

TEST_F(ParticleTest, EmitsAtItsRateOverGameTime) {
  struct Case {
    float rate;
    int frames;
    int expected;
  };
  // The expected count is rate * frames / 60 with the fraction dropped: 25/s for 6 frames is 2.5,
  // so 2 particles. At 0.5/s a single frame earns only 1/120 of a particle, so fractions have to
  // add up across frames to reach 2 after 240.
  const std::vector<Case> cases = {{10, 60, 10}, {30, 30, 15}, {7, 120, 14}, {0.5f, 240, 2}, {60, 1, 1}, {25, 6, 2}};
  for (const Case& c : cases) {
    system_->Clear();
    system_->rate = c.rate;
    system_->Play();
    app_->AdvanceFrames(c.frames);
    EXPECT_EQ(system_->particleCount(), c.expected) << c.rate << "/s for " << c.frames << " frames";
    system_->Stop();
  }
}

TEST_F(ParticleTest, PlayFiresTheBurstAtOnce) {
  system_->rate = 0;
  system_->burstCount = 12;
  system_->Play();
  EXPECT_TRUE(system_->isEmitting());
  EXPECT_EQ(system_->particleCount(), 12);
  app_->AdvanceFrames(30);
  EXPECT_EQ(system_->particleCount(), 12);  // no rate, no more
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
  system_->rate = 0;
  system_->burstCount = 5;
  system_->lifetime = 0.5f;
  system_->Play();
  app_->AdvanceFrames(24);  // 0.4 s
  ASSERT_EQ(system_->particleCount(), 5);
  EXPECT_NEAR(system_->particles()[0].age, 0.4f, 1e-4f);
  app_->AdvanceFrames(12);  // 0.6 s
  EXPECT_EQ(system_->particleCount(), 0);
}

TEST_F(ParticleTest, ALongRunHoldsRateTimesLifetime) {
  system_->rate = 20;
  system_->lifetime = 0.5f;
  system_->Play();
  // 300 frames are 5 s, ten lifetimes, so 100 particles have been born and about 20 * 0.5 = 10
  // should still be alive.
  app_->AdvanceFrames(300);
  // Steady state: born over the last half second, give or take the one on the boundary.
  EXPECT_GE(system_->particleCount(), 9);
  EXPECT_LE(system_->particleCount(), 10);
  for (const Particle& particle : system_->particles()) EXPECT_LT(particle.age, 0.5f);
}

TEST_F(ParticleTest, NothingMovesAtTimeScaleZero) {
  system_->rate = 10;
  system_->startSpeed = 2;
  system_->gravity = {0, -9.8f, 0};
  system_->Play();
  app_->AdvanceFrames(30);
  ASSERT_EQ(system_->particleCount(), 5);
  // A copy, because the system's own list is what the following frames would change.
  const std::vector<Particle> before = system_->particles();
  app_->clock().SetTimeScale(0);
  app_->AdvanceFrames(120);
  ASSERT_EQ(system_->particleCount(), 5);
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(system_->particles()[i].position, before[i].position);
    EXPECT_EQ(system_->particles()[i].age, before[i].age);
  }
  app_->clock().SetTimeScale(1);
  // Half a second at 10/s adds 5 to the 5 already there. Had the 120 frozen frames counted towards
  // emission, 20 more would have appeared.
  app_->AdvanceFrames(30);
  EXPECT_EQ(system_->particleCount(), 10);
}

TEST_F(ParticleTest, StopEndsEmissionButLetsTheLiveOnesFinish) {
  system_->rate = 10;
  system_->lifetime = 1;
  system_->Play();
  // Births fall at about 0.1, 0.2, 0.3, 0.4 and 0.5 s, so at Stop the ages run from 0.4 s down to
  // 0.
  app_->AdvanceFrames(30);
  ASSERT_EQ(system_->particleCount(), 5);
  system_->Stop();
  EXPECT_FALSE(system_->isEmitting());
  app_->AdvanceFrames(18);  // the oldest is 0.7 s old now
  EXPECT_EQ(system_->particleCount(), 5);
  app_->AdvanceFrames(21);  // the oldest has gone, the next is 0.95 s old
  EXPECT_GT(system_->particleCount(), 0);
  EXPECT_LT(system_->particleCount(), 5);
  // Now 1.15 s after Stop, so even the youngest particle is past its 1 s lifetime.
  app_->AdvanceFrames(30);
  EXPECT_EQ(system_->particleCount(), 0);
}

TEST_F(ParticleTest, NeverMoreThanMaxParticles) {
  system_->maxParticles = 40;
  system_->burstCount = 100;
  system_->rate = 100;
  system_->Play();
  // The burst of 100 is cut to the cap. The rate and a direct Emit are then held to the same
  // limit.
  EXPECT_EQ(system_->particleCount(), 40);
  app_->AdvanceFrames(30);
  EXPECT_EQ(system_->particleCount(), 40);
  system_->Emit(5);
  EXPECT_EQ(system_->particleCount(), 40);
}

TEST_F(ParticleTest, ParticlesFallUnderGravityInWorldSpace) {
  system_->rate = 0;
  system_->startSpeed = 0;
  system_->gravity = {0, -10, 0};
  system_->transform().SetPosition({1, 2, 3});
  // Emit works on a stopped system, and the particle it makes is still simulated by later frames.
  system_->Emit(1);
  app_->AdvanceFrames(30);
  // Moving the emitter leaves the live particle where it is.
  system_->transform().SetPosition({50, 50, 50});
  app_->AdvanceFrames(30);
  ASSERT_EQ(system_->particleCount(), 1);
  const Particle& particle = system_->particles()[0];
  const float dt = 1.0f / 60.0f;
  EXPECT_NEAR(particle.velocity.y, -10 * 60 * dt, 1e-3f);
  // Velocity first, then position, each frame: the sum of -10 dt^2 k over k = 1..60.
  EXPECT_NEAR(particle.position.y, 2 - 10 * dt * dt * 60 * 61 / 2, 1e-3f);
  EXPECT_FLOAT_EQ(particle.position.x, 1);
  EXPECT_FLOAT_EQ(particle.position.z, 3);
}

TEST_F(ParticleTest, ParticlesLeaveAlongTheEmittersForwardWithinTheSpread) {
  system_->startSpeed = 3;
  system_->transform().SetEulerAngles({0, 90, 0});  // forward is world +x
  system_->spreadAngle = 0;
  system_->Emit(3);
  for (const Particle& particle : system_->particles()) {
    EXPECT_NEAR(particle.velocity.x, 3, 1e-4f);
    EXPECT_NEAR(particle.velocity.y, 0, 1e-4f);
    EXPECT_NEAR(particle.velocity.z, 0, 1e-4f);
  }
  system_->Clear();
  system_->spreadAngle = 20;
  system_->Emit(200);
  float widest = 0;
  for (const Particle& particle : system_->particles()) {
    EXPECT_NEAR(glm::length(particle.velocity), 3, 1e-4f);
    // Forward is +x and the speed is 3, so x / 3 is the cosine of the angle off the axis. The
    // clamp keeps rounding from pushing it past 1, where acos would return NaN and spoil the
    // comparison.
    const float off = glm::degrees(std::acos(std::clamp(particle.velocity.x / 3, -1.0f, 1.0f)));
    EXPECT_LE(off, 20.01f);
    widest = std::max(widest, off);
  }
  // Without this lower bound, a system that ignored spreadAngle and fired straight ahead would
  // pass.
  EXPECT_GT(widest, 10);  // they do spread
}

TEST_F(ParticleTest, SizeAndColourFollowTheirKeysOverLife) {
  system_->lifetime = 1;
  system_->startSize = 0.2f;
  // Keys are factors on startSize: halfway through life the factor is 0.5, so 0.2 becomes 0.1. The
  // first key already applies at birth, before any frame has run.
  system_->sizeOverLife = {1, 0};
  system_->colorOverLife = {Color{1, 0.5f, 0, 1}, Color{0, 0.5f, 1, 0}};
  system_->Emit(1);
  EXPECT_FLOAT_EQ(system_->particles()[0].size, 0.2f);
  EXPECT_EQ(system_->particles()[0].color, (Color{1, 0.5f, 0, 1}));
  app_->AdvanceFrames(30);
  const Particle& particle = system_->particles()[0];
  EXPECT_NEAR(particle.size, 0.1f, 1e-4f);
  EXPECT_NEAR(particle.color.r, 0.5f, 1e-4f);
  EXPECT_NEAR(particle.color.g, 0.5f, 1e-4f);
  EXPECT_NEAR(particle.color.b, 0.5f, 1e-4f);
  EXPECT_NEAR(particle.color.a, 0.5f, 1e-4f);
}

TEST_F(ParticleTest, ADisabledSystemDoesNotRun) {
  system_->rate = 10;
  system_->Play();
  system_->SetEnabled(false);
  app_->AdvanceFrames(60);
  EXPECT_EQ(system_->particleCount(), 0);
  system_->SetEnabled(true);
  app_->AdvanceFrames(60);
  // Emission resumes without another Play and without catching up: 10 particles, not the 20 that
  // two seconds would give.
  EXPECT_EQ(system_->particleCount(), 10);
}

TEST(ParticleTemplate, FieldsAreReadFromATemplateAndPlayOnAwake) {
  // The template is read before this test makes its app, so the component types are registered
  // explicitly first.
  RegisterRenderComponents();
  const std::string text = R"({"name": "Confetti", "components": [{"type": "ParticleSystem", "fields": {
    "playOnAwake": true, "rate": 0, "burstCount": 8, "lifetime": 2, "startSpeed": 4, "startSize": 0.3,
    "spreadAngle": 45, "gravity": [0, -2, 0], "maxParticles": 64, "sizeOverLife": [1, 0.25],
    "colorOverLife": ["#FF0000", [0, 0, 1, 0]]}}]})";
  std::string error;
  const auto tree = ReadTemplateText(text, "inline/confetti", {}, &error);
  ASSERT_TRUE(tree) << error;
  const auto* dormant = tree->root()->GetComponent<ParticleSystem>();
  ASSERT_NE(dormant, nullptr);
  EXPECT_FALSE(dormant->isEmitting());  // nothing wakes in a template
  EXPECT_EQ(dormant->particleCount(), 0);
  EXPECT_FLOAT_EQ(dormant->lifetime, 2);
  EXPECT_FLOAT_EQ(dormant->gravity.y, -2);
  EXPECT_EQ(dormant->maxParticles, 64);
  EXPECT_FLOAT_EQ(dormant->sizeOverLife[1], 0.25f);
  EXPECT_EQ(dormant->colorOverLife[1], (Color{0, 0, 1, 0}));

  auto app = testing_support::MakeApp("particle-template");
  // Instantiating into a live scene wakes the component, and playOnAwake fires the burst of 8
  // before any frame is advanced.
  GameObject* live = Instantiate(*tree, nullptr, &app->scene());
  ASSERT_NE(live, nullptr);
  const auto* system = live->GetComponent<ParticleSystem>();
  EXPECT_TRUE(system->isEmitting());
  EXPECT_EQ(system->particleCount(), 8);
  EXPECT_FLOAT_EQ(system->particles()[0].size, 0.3f);
}

}  // namespace

// Sparks draw from their own stream: the game's numbers after a burst are the ones it would
// have drawn without it, and the same seed gives the same sparks.
TEST_F(ParticleTest, ParticlesDrawNoneOfTheGamesRandomNumbers) {
  system_->rate = 0;
  system_->burstCount = 20;
  system_->spreadAngle = 60;
  Random::Seed(42);
  // The reference draw: the same seed and range are used again after the burst, and the results
  // must match.
  const int undisturbed = Random::Range(0, 1000000);
  Random::Seed(42);
  VisualRandom::Seed(5);
  system_->Play();
  app_->AdvanceFrames(10);
  ASSERT_EQ(system_->particleCount(), 20);
  EXPECT_EQ(Random::Range(0, 1000000), undisturbed) << "a burst moved the game's random numbers on";

  const std::vector<Particle> first = system_->particles();
  system_->Stop();
  // Without this the 20 particles of the first run would stay in the list, and the size and index
  // comparisons below would fail.
  system_->Clear();
  VisualRandom::Seed(5);
  system_->Play();
  app_->AdvanceFrames(10);
  ASSERT_EQ(system_->particles().size(), first.size());
  bool spread = false;
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(system_->particles()[i].velocity, first[i].velocity) << "particle " << i << " of a replayed seed";
    // Gravity changes all velocities alike, so a difference from the first particle can only come
    // from the random directions.
    spread = spread || system_->particles()[i].velocity != first[0].velocity;
  }
  EXPECT_TRUE(spread) << "the sparks of a burst fly apart";
}

// A game nobody watches keeps its systems' state but makes no particles.
TEST(ParticleUnseen, AnUndrawnGameMakesAndMovesNoParticles) {
  engine::AppConfig config;
  config.dataDir = testing_support::FreshFolder("particles-unseen");
  config.assetRoot = config.dataDir / "assets";
  // The setting under test; the second half repeats the same rate and burst in an app from MakeApp
  // for contrast.
  config.unseenFrames = true;
  auto unseen = std::make_unique<HeadlessApp>(config);
  auto* system = unseen->scene().CreateObject("Sparks")->AddComponent<ParticleSystem>();
  system->rate = 30;
  system->burstCount = 10;
  system->Play();
  unseen->AdvanceFrames(30);
  EXPECT_TRUE(system->isEmitting());
  EXPECT_EQ(system->particleCount(), 0);
  unseen.reset();

  auto seen = testing_support::MakeApp("particles-seen");
  auto* drawn = seen->scene().CreateObject("Sparks")->AddComponent<ParticleSystem>();
  drawn->rate = 30;
  drawn->burstCount = 10;
  drawn->lifetime = 100;
  drawn->Play();
  seen->AdvanceFrames(30);
  // 10 from the burst plus 30/s * 0.5 s = 15 from the rate.
  EXPECT_EQ(drawn->particleCount(), 25) << "a drawn game makes its burst and its rate's particles";
}
