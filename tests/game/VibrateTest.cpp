/*
 * Sends vibration requests down two paths, the static Haptics calls and a VibrateController
 * component, and checks the pulses the app's haptics service records. The fixture builds a fresh
 * headless app with one controller for each of its tests, and expectations read the service's
 * record and the log's warnings. Both are running lists, so a test that loops over cases clears
 * the pulse record first when it expects a single pulse. The last test stands outside the fixture
 * because it needs no application to be running.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/services/HapticsService.h"
#include "engine/services/Services.h"
#include "game/effects/EffectsComponents.h"
#include "game/effects/Haptics.h"
#include "game/effects/VibrateController.h"
#include "game/util/MDL.h"
#include "tests/engine/TestApp.h"

namespace {

class VibrateTest : public ::testing::Test {
 protected:
  // Component types are registered before the app is made and the controller added.
  void SetUp() override {
    engine::RegisterEngineComponents();
    RegisterEffectsComponents();
    engine::Log::SetEcho(false);
    MDL::isDebugBuild = true;
    app = testing_support::MakeApp("vibrate");
    controller = app->scene().CreateObject("Buzzer")->AddComponent<VibrateController>();
    // Comes last so that warnings logged during start-up do not count in Warnings().
    engine::Log::ClearHistory();
  }
  engine::HapticsService& haptics() { return app->services().haptics(); }
  std::vector<int> Lengths() {
    std::vector<int> lengths;
    for (const engine::HapticPulse& pulse : haptics().pulses()) lengths.push_back(pulse.milliseconds);
    return lengths;
  }
  // Counts warnings from any source since the history was last cleared, not just those about
  // haptics.
  int Warnings() const {
    int count = 0;
    for (const engine::LogMessage& message : engine::Log::History()) {
      if (message.level == engine::LogLevel::Warning) ++count;
    }
    return count;
  }

  std::unique_ptr<engine::HeadlessApp> app;
  VibrateController* controller = nullptr;
};

TEST_F(VibrateTest, HapticsStartEnabledAndReachTheRunningService) {
  ASSERT_EQ(engine::HapticsService::Main(), &haptics());
  EXPECT_TRUE(Haptics::Enabled());
  EXPECT_EQ(Haptics::TAP_MS, 25);
  EXPECT_EQ(Haptics::SKIN_WON_MS, 100);
}

TEST_F(VibrateTest, VibPulsesForTheGivenLength) {
  for (const int ms : {25, 100, 1, 400}) {
    SCOPED_TRACE(ms);
    // Without this the second round would see {25, 100} instead of {100}.
    haptics().ClearRecord();
    controller->Vib(ms);
    EXPECT_EQ(Lengths(), std::vector<int>{ms});
    EXPECT_EQ(haptics().pulses().back().frame, app->clock().frameCount());
  }
}

TEST_F(VibrateTest, VibIsCallableByNameFromAuthoredContent) {
  const engine::ComponentType* type = engine::FieldRegistry::Instance().Find<VibrateController>();
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->name(), "VibrateController");
  // The operation is found by its text name, so renaming it breaks content that calls "Vib" even
  // though the C++ still compiles.
  EXPECT_TRUE(type->Invoke(*controller, "Vib", engine::OperationArgument{25}));
  EXPECT_EQ(Lengths(), std::vector<int>{25});
}

struct LongCase {
  std::int64_t asked;
  int pulsed;
};

TEST_F(VibrateTest, DoVibrateHoldsLengthsPastTheIntRangeInsteadOfWrapping) {
  constexpr std::int64_t intMax = std::numeric_limits<int>::max();
  // The third case is 4294967321, whose low 32 bits are 25: a plain narrowing would give a
  // believable 25 ms pulse, so the test asks for 2147483647 instead.
  const std::vector<LongCase> cases = {
      {25, 25},
      {intMax, static_cast<int>(intMax)},
      {(std::int64_t{1} << 32) + 25, static_cast<int>(intMax)},
      {std::numeric_limits<std::int64_t>::max(), static_cast<int>(intMax)},
  };
  for (const LongCase& c : cases) {
    SCOPED_TRACE(c.asked);
    haptics().ClearRecord();
    controller->DoVibrate(c.asked);
    EXPECT_EQ(Lengths(), std::vector<int>{c.pulsed});
  }
}

TEST_F(VibrateTest, NonPositiveLengthsGiveNoPulse) {
  // The last value is -4294967271, whose low 32 bits are also 25, so the sign has to be judged on
  // the 64-bit value before any narrowing.
  for (const std::int64_t ms : {std::int64_t{0}, std::int64_t{-25}, -((std::int64_t{1} << 32) - 25)}) {
    controller->DoVibrate(ms);
  }
  EXPECT_TRUE(haptics().pulses().empty());
  EXPECT_EQ(haptics().pulseCount(), 0u);
  // One warning for each of the three refused calls.
  EXPECT_EQ(Warnings(), 3);
}

struct KindCase {
  HAPTICS kind;
  int ms;
};

TEST_F(VibrateTest, HapticKindsPulseForTheirLengths) {
  const std::vector<KindCase> cases = {{HAPTICS::LIGHT, 50}, {HAPTICS::MEDIUM, 100}, {HAPTICS::HEAVY, 250}};
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.ms);
    haptics().ClearRecord();
    Haptics::Pulse(c.kind);
    EXPECT_EQ(Lengths(), std::vector<int>{c.ms});
  }
}

TEST_F(VibrateTest, KindsWithoutALengthWarnAndGiveNoPulse) {
  for (const HAPTICS kind : {HAPTICS::SUCCESS, HAPTICS::WARNING, HAPTICS::FAILURE}) Haptics::Pulse(kind);
  EXPECT_TRUE(haptics().pulses().empty());
  EXPECT_EQ(Warnings(), 3);
}

TEST_F(VibrateTest, NothingVibratesWhileDisabled) {
  Haptics::SetEnabled(false);
  EXPECT_FALSE(Haptics::Enabled());
  EXPECT_FALSE(haptics().enabled());
  controller->Vib(25);
  controller->DoVibrate(100);
  Haptics::Vibrate(Haptics::TAP_MS);
  for (int set = 0; set < 3; ++set) Haptics::Pulse(HAPTICS::LIGHT);  // a board recheck
  EXPECT_TRUE(haptics().pulses().empty());
  EXPECT_EQ(haptics().pulseCount(), 0u);

  Haptics::SetEnabled(true);
  Haptics::Pulse(HAPTICS::LIGHT);
  controller->Vib(25);
  // Requests made while disabled are dropped, not held back: only the two made after enabling
  // appear, in call order.
  EXPECT_EQ(Lengths(), (std::vector<int>{50, 25}));
}

TEST(VibrateWithoutApp, CallsAreSilentWhenNoApplicationRuns) {
  ASSERT_EQ(engine::HapticsService::Main(), nullptr);
  Haptics::Vibrate(25);
  Haptics::Pulse(HAPTICS::LIGHT);
  Haptics::SetEnabled(false);
  EXPECT_FALSE(Haptics::Enabled());
  // This controller belongs to no object or scene, so Vib must not depend on having an owner.
  VibrateController loose;
  loose.Vib(25);
  EXPECT_EQ(engine::HapticsService::Main(), nullptr);
}

}  // namespace
