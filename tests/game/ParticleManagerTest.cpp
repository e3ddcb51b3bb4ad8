/*
 * Checks the life of a particle effect: asked for by name, shown some frames later at a given
 * place and rotation, and removed when its time is up. The fixture makes a headless app over a
 * copy of the effect fixtures and takes the manager from Instance(). Tests start an effect, run
 * frames until a copy shows in the scene, and measure from that moment in game time, while
 * activeCount() is compared with what the scene holds. Other tests cover a missing template, odd
 * durations, stopped time, the removal of the manager, and a game that draws nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/FieldRegistry.h"
#include "game/effects/EffectsComponents.h"
#include "game/effects/ParticleManager.h"
#include "game/util/MDL.h"
#include "tests/engine/TestApp.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

class ParticleManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineComponents();
    RegisterEffectsComponents();
    engine::Log::SetEcho(false);
    MDL::isDebugBuild = true;
    // The flag is static and outlives a test, so it is reset here before Instance() is asked and
    // again in TearDown.
    ParticleManager::applicationIsQuitting = false;
    const auto assets = testing_support::FreshFolder("particles-assets");
    std::filesystem::copy(std::filesystem::path(SJ_TEST_FIXTURES) / "game/effects", assets,
                          std::filesystem::copy_options::recursive);
    app = testing_support::MakeApp("particles", assets);
    manager = ParticleManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Done last, so that a test counting warnings sees none from the setup.
    engine::Log::ClearHistory();
  }
  void TearDown() override { ParticleManager::applicationIsQuitting = false; }

  // The copies of effect `name` that are showing.
  std::vector<GameObject*> Effects(const std::string& name) {
    std::vector<GameObject*> found;
    for (engine::ParticleSystem* system : app->scene().FindObjectsOfType<engine::ParticleSystem>()) {
      // Compares the name of the object that carries the particle system, so a fixture template
      // needs the system on its root; one on a child would not be found.
      if (system->gameObject().name() == name + "(Clone)") found.push_back(&system->gameObject());
    }
    return found;
  }
  // Runs frames until a copy of `name` shows; the game time it showed at.
  double RunUntilShown(const std::string& name) {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // be used in a function that returns a double.
    EXPECT_TRUE(app->AdvanceUntil([&] { return !Effects(name).empty(); }, 1.0));
    // Read after the frame in which the copy was first seen, so durations measured from here start
    // at a frame boundary.
    return app->clock().time();
  }
  double frame() const { return app->frameStep(); }

  static void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
  }
  static void ExpectSameRotation(Quat actual, Quat expected) {
    // q and -q turn an object the same way, so a dot product of -1 counts as equal too.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
  }

  std::unique_ptr<engine::HeadlessApp> app;
  // The app's scene holds the manager; this pointer is dead once a test destroys its object.
  ParticleManager* manager = nullptr;
};

struct PlaceCase {
  std::string name;
  Vec3 pos;
  Vec3 euler;
};

TEST_F(ParticleManagerTest, EffectShowsAtItsPositionAndRotationWithParticlesBornThere) {
  const std::vector<PlaceCase> cases = {
      {"Plug", {0, 0.5f, 0}, {90, 0, 0}},
      {"Unplug", {2, 1.5f, -4}, {90, 0, 0}},
      {"Plug", {-1, 3, 8}, {0, 30, 10}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Quat rot = engine::QuatFromEuler(c.euler);
    manager->StartParticle(c.name, c.pos, rot, 1.0f);
    RunUntilShown(c.name);
    ASSERT_EQ(Effects(c.name).size(), 1u);
    GameObject* effect = Effects(c.name).front();
    EXPECT_EQ(effect->transform().parent(), nullptr);
    ExpectNear(effect->transform().position(), c.pos);
    ExpectSameRotation(effect->transform().rotation(), rot);
    const auto* system = effect->GetComponent<engine::ParticleSystem>();
    // Without this the loop below would pass on an effect that has no particles at all.
    ASSERT_GT(system->particleCount(), 0);
    for (const engine::Particle& particle : system->particles()) ExpectNear(particle.position, c.pos);
    // Plug comes up twice in the table, so the earlier copy must be gone before the next case
    // counts exactly one.
    ASSERT_TRUE(app->AdvanceUntil([&] { return Effects(c.name).empty(); }, 2.0));
  }
}

TEST_F(ParticleManagerTest, PlugEffectsSitHalfAUnitAboveThePlugTurnedAboutX) {
  const Vec3 plug(1, 2, 3);
  manager->StartParticle("Plug", ParticleManager::PlugEffectPosition(plug), ParticleManager::PlugEffectRotation(),
                         ParticleManager::PLUG_EFFECT_TIME);
  RunUntilShown("Plug");
  GameObject* effect = Effects("Plug").front();
  ExpectNear(effect->transform().position(), {1, 2.5f, 3});
  ExpectNear(effect->transform().eulerAngles(), {90, 0, 0});
  EXPECT_FLOAT_EQ(ParticleManager::PLUG_EFFECT_TIME, 1.2f);
}

TEST_F(ParticleManagerTest, EffectIsRemovedAfterItsTimeAndNotBefore) {
  for (const float time : {0.25f, 1.2f, 2.0f}) {
    SCOPED_TRACE(time);
    manager->StartParticle("Plug", {0, 0, 0}, engine::QuatFromEuler({90, 0, 0}), time);
    const double placedAt = RunUntilShown("Plug");
    EXPECT_EQ(manager->activeCount(), 1);
    // Runs the frames that end before the time is up and checks the effect after each. With 0.25 s
    // at 60 frames a second that is about 14 frames, the effect being due to go around the 15th.
    while (app->clock().time() + frame() < placedAt + time) {
      app->AdvanceFrame();
      ASSERT_EQ(Effects("Plug").size(), 1u) << "gone early at " << app->clock().time() - placedAt;
    }
    // One physics step after placing, then `time`, checked once a frame.
    const double latest = time + 0.02 + 2 * frame();
    // The limit allows for the physics step, the frame on which the end is noticed and one frame
    // of slack. For 0.25 s that comes to about 0.30 s.
    ASSERT_TRUE(app->AdvanceUntil([&] { return Effects("Plug").empty(); }, latest));
    EXPECT_EQ(manager->activeCount(), 0);
    app->AdvanceFrame();
  }
}

TEST_F(ParticleManagerTest, OverlappingEffectsEachLastTheirOwnTime) {
  manager->StartParticle("Unplug", {0, 0.5f, 0}, engine::QuatFromEuler({90, 0, 0}), 1.2f);
  const double unplugAt = RunUntilShown("Unplug");
  // The 0.3 s stagger makes the ends distinct: Unplug goes about 1.2 s after it showed and Plug
  // some 0.3 s later, so the count must pass from 2 to 1 to 0.
  app->AdvanceSeconds(0.3);
  manager->StartParticle("Plug", {1, 0.5f, 0}, engine::QuatFromEuler({90, 0, 0}), 1.2f);
  const double plugAt = RunUntilShown("Plug");
  EXPECT_EQ(Effects("Unplug").size(), 1u);
  EXPECT_EQ(manager->activeCount(), 2);

  ASSERT_TRUE(app->AdvanceUntil([&] { return Effects("Unplug").empty(); }, 2.0));
  const double unplugGone = app->clock().time();
  EXPECT_GE(unplugGone - unplugAt, 1.2);
  EXPECT_EQ(Effects("Plug").size(), 1u);
  EXPECT_EQ(manager->activeCount(), 1);

  ASSERT_TRUE(app->AdvanceUntil([&] { return Effects("Plug").empty(); }, 2.0));
  EXPECT_GE(app->clock().time() - plugAt, 1.2);
  EXPECT_LE(app->clock().time() - plugAt, 1.2 + 0.02 + 2 * frame());
}

TEST_F(ParticleManagerTest, SameEffectTwiceMakesTwoCopies) {
  manager->StartParticle("Plug", {0, 0, 0}, engine::QuatFromEuler({0, 0, 0}), 1.0f);
  manager->StartParticle("Plug", {4, 0, 0}, engine::QuatFromEuler({0, 0, 0}), 1.0f);
  ASSERT_TRUE(app->AdvanceUntil([&] { return Effects("Plug").size() == 2; }, 1.0));
  const std::vector<GameObject*> both = Effects("Plug");
  EXPECT_NE(both[0], both[1]);
  // Which copy comes first in the search is left open, so the distance between them is compared: 0
  // and 4 give 4 either way.
  EXPECT_NEAR(std::abs(both[0]->transform().position().x - both[1]->transform().position().x), 4.0f, 1e-4f);
}

TEST_F(ParticleManagerTest, EffectStaysWhileTimeStandsStill) {
  manager->StartParticle("Plug", {0, 0, 0}, engine::QuatFromEuler({90, 0, 0}), 1.2f);
  RunUntilShown("Plug");
  app->clock().SetTimeScale(0);
  // Five seconds of frames go by while game time does not move, far more than the effect's 1.2 s.
  app->AdvanceSeconds(5.0);
  EXPECT_EQ(Effects("Plug").size(), 1u);
  app->clock().SetTimeScale(1);
  // Just 1.0 s of game time has now been used, so the effect must still be there; the remaining
  // 0.2 s fits in the 0.5 s allowed below.
  app->AdvanceSeconds(1.0);
  EXPECT_EQ(Effects("Plug").size(), 1u);
  EXPECT_TRUE(app->AdvanceUntil([&] { return Effects("Plug").empty(); }, 0.5));
}

TEST_F(ParticleManagerTest, MissingTemplateLogsAndShowsNothing) {
  // Counted beforehand because the scene may already have roots of its own; an unchanged number
  // means no copy was placed.
  const std::size_t rootsBefore = app->scene().roots().size();
  manager->StartParticle("Nowhere", {1, 1, 1}, engine::QuatFromEuler({90, 0, 0}), 0.5f);
  app->AdvanceSeconds(1.0);
  EXPECT_EQ(app->scene().roots().size(), rootsBefore);
  EXPECT_EQ(manager->activeCount(), 0);
  int warnings = 0;
  for (const engine::LogMessage& message : engine::Log::History()) {
    // The comparison adds 1 or 0. The name given to StartParticle appears in the message with
    // Prefabs/VFX/ in front, which shows the path that was tried.
    warnings += message.level == engine::LogLevel::Warning &&
                message.text == "This Path: Prefabs/VFX/Nowhere may not be found, therefore return null";
  }
  EXPECT_EQ(warnings, 1);
  // The manager goes on working.
  manager->StartParticle("Plug", {0, 0, 0}, engine::QuatFromEuler({0, 0, 0}), 0.5f);
  RunUntilShown("Plug");
  EXPECT_EQ(Effects("Plug").size(), 1u);
}

TEST_F(ParticleManagerTest, NonPositiveTimeRemovesTheEffectAtOnce) {
  // NaN is in the list because every ordered comparison with it is false, so a wait for elapsed
  // time to reach it could go on for ever.
  for (const float time : {0.0f, -3.0f, std::nanf("")}) {
    manager->StartParticle("Plug", {0, 0, 0}, engine::QuatFromEuler({0, 0, 0}), time);
    RunUntilShown("Plug");
    // One physics step and three frames, about 0.07 s at 60 frames a second.
    EXPECT_TRUE(app->AdvanceUntil([&] { return Effects("Plug").empty(); }, 0.02 + 3 * frame()));
  }
}

TEST_F(ParticleManagerTest, LoadParticleCopiesUnderTheParentAndHandsItOver) {
  GameObject* holder = app->scene().CreateObject("Holder");
  holder->transform().SetPosition({10, 0, 0});
  std::vector<GameObject*> handed;
  manager->StartRoutine(manager->LoadParticle(
      "Prefabs/VFX/Unplug", [&handed](GameObject* made) { handed.push_back(made); }, &holder->transform()));
  ASSERT_TRUE(app->AdvanceUntil([&] { return !handed.empty(); }, 1.0));
  ASSERT_EQ(handed.size(), 1u);
  ASSERT_NE(handed[0], nullptr);
  EXPECT_EQ(handed[0]->transform().parent(), &holder->transform());
  // The template's own position is kept as a local one under the holder, so with the holder at x =
  // 10 the world x is 10 - 3 = 7.
  ExpectNear(handed[0]->transform().localPosition(), {-3, 2, 0});
  ExpectNear(handed[0]->transform().position(), {7, 2, 0});

  handed.clear();
  manager->StartRoutine(manager->LoadParticle(
      "Prefabs/VFX/Nowhere", [&handed](GameObject* made) { handed.push_back(made); }, nullptr));
  app->AdvanceSeconds(0.5);
  // A failed load still calls back, once and with null, so a caller waiting for the answer is not
  // left hanging.
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0], nullptr);
}

TEST_F(ParticleManagerTest, EffectsShowingGoWithTheManager) {
  // Five seconds is far longer than the test runs, so the effect can't have gone because its time
  // was up.
  manager->StartParticle("Plug", {0, 0, 0}, engine::QuatFromEuler({0, 0, 0}), 5.0f);
  RunUntilShown("Plug");
  engine::Destroy(&manager->gameObject());
  app->AdvanceFrame();
  EXPECT_TRUE(Effects("Plug").empty());
  // Asking again after the manager was destroyed gives null and not a new manager.
  EXPECT_EQ(ParticleManager::Instance(), nullptr);
}

}  // namespace

namespace {

// A game that draws no frames neither loads nor makes an effect; drawn again, it does.
TEST_F(ParticleManagerTest, AGameThatDrawsNoFramesMakesNoEffect) {
  engine::ParticleSystem::SetDrawn(false);
  manager->StartParticle("Plug", {0, 0, 0}, engine::QuatFromEuler({0, 0, 0}), 1.2f);
  // The same ten frames are enough for an effect to show in the second half, so a count of 0 here
  // is not just a matter of waiting too briefly.
  app->AdvanceFrames(10);
  EXPECT_EQ(manager->activeCount(), 0);
  // The switch is static, so turning it back on matters to the tests that run later as well.
  engine::ParticleSystem::SetDrawn(true);
  manager->StartParticle("Plug", {0, 0, 0}, engine::QuatFromEuler({0, 0, 0}), 1.2f);
  app->AdvanceFrames(10);
  EXPECT_EQ(manager->activeCount(), 1);
}

}  // namespace
