/*
 * Drives the delayed-action helper on a headless app, where time moves only when a test advances
 * frames, and checks when each action runs and which carrier component runs it. A request made
 * with no live carrier creates one in the scene, and later requests share it until it is
 * destroyed. Actions append a name to a list held by the fixture, so one comparison checks both
 * what ran and in what order. The start-up traces are read back from the log history, which each
 * test clears first, and depend on the debug flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/util/Chronos.h"
#include "game/util/MDL.h"
#include "tests/engine/TestApp.h"

using testing_support::MakeApp;

namespace {

// The order matters: the counts compared in the tests follow it, so {1, 1, 0} means the first two
// were logged once and the last not yet.
const char* const Traces[] = {"Chronos usage detected!!", "Chronos Init...", "Chronos Init Done!"};

class ChronosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::SetVerbose(true);
    engine::Log::ClearHistory();
    MDL::isDebugBuild = true;
    // The flag is static and outlives a test, so a carrier that finished starting in an earlier
    // test would leave it true.
    Chronos::chronosInit = false;  // a fresh run
    app = MakeApp("chronos");
  }
  // One test turns the flag off; being static, it would otherwise stay off for whatever runs next
  // in the process.
  void TearDown() override { MDL::isDebugBuild = true; }

  // How many times each start-up trace has been logged, in the order of Traces.
  static std::vector<int> TraceCounts() {
    std::vector<int> counts;
    for (const char* trace : Traces) {
      int count = 0;
      for (const engine::LogMessage& message : engine::Log::History()) count += message.text == trace ? 1 : 0;
      counts.push_back(count);
    }
    return counts;
  }
  // Repeats are kept, so comparing the result with a three-entry list checks that each trace came
  // once as well as the order.
  static std::vector<std::string> TracesInOrder() {
    std::vector<std::string> seen;
    for (const engine::LogMessage& message : engine::Log::History()) {
      for (const char* trace : Traces) {
        if (message.text == trace) seen.push_back(message.text);
      }
    }
    return seen;
  }
  std::vector<Chronos*> Carriers() const { return app->scene().FindObjectsOfType<Chronos>(); }

  std::unique_ptr<engine::HeadlessApp> app;
  std::vector<std::string> ran;
};

}  // namespace

TEST_F(ChronosTest, FirstRequestMakesOneCarrierAndTheStartupTracesAppearOnce) {
  ASSERT_EQ(Chronos::instance(), nullptr);
  Chronos::WaitOnSecond([this] { ran.push_back("a"); }, 0.1f);
  Chronos::WaitOnRealtimeSecond([this] { ran.push_back("b"); }, 0.2f);

  engine::GameObject* carrier = app->scene().Find("[UTILITY]Chronos");
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(Chronos::instance(), carrier->GetComponent<Chronos>());
  EXPECT_EQ(Carriers().size(), 1u);
  // Two requests give one set of start-up traces, and the last waits for frames to run.
  EXPECT_EQ(TraceCounts(), (std::vector<int>{1, 1, 0}));
  EXPECT_FALSE(Chronos::chronosInit);

  app->AdvanceSeconds(0.5);
  Chronos::WaitOnSecond([this] { ran.push_back("c"); }, 0.1f);
  app->AdvanceSeconds(0.5);

  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(Chronos::chronosInit);
  EXPECT_EQ(TracesInOrder(),
            (std::vector<std::string>{"Chronos usage detected!!", "Chronos Init...", "Chronos Init Done!"}));
  EXPECT_EQ(Carriers().size(), 1u);
}

TEST_F(ChronosTest, TheActionRunsOnALaterFrameNeverInsideTheCall) {
  // Zero and negative delays act alike: both are due on the next frame, in the order they were
  // requested.
  for (const float delay : {0.0f, -1.0f}) {
    ran.clear();
    Chronos::WaitOnSecond([this] { ran.push_back("game"); }, delay);
    Chronos::WaitOnRealtimeSecond([this] { ran.push_back("real"); }, delay);
    EXPECT_TRUE(ran.empty()) << "delay " << delay;
    app->AdvanceFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"game", "real"})) << "delay " << delay;
  }
}

TEST_F(ChronosTest, ActionComesDueAfterItsDelay) {
  Chronos::WaitOnSecond([this] { ran.push_back("game"); }, 0.5f);
  Chronos::WaitOnRealtimeSecond([this] { ran.push_back("real"); }, 0.25f);
  // The checks fall at about 0.2, 0.3, 0.45 and 0.55 seconds, on either side of the 0.25 and 0.5
  // delays and clear of both by about a frame or more.
  app->AdvanceSeconds(0.2);
  EXPECT_TRUE(ran.empty());
  app->AdvanceSeconds(0.1);
  EXPECT_EQ(ran, std::vector<std::string>{"real"});
  app->AdvanceSeconds(0.15);
  EXPECT_EQ(ran, std::vector<std::string>{"real"});
  app->AdvanceSeconds(0.1);
  EXPECT_EQ(ran, (std::vector<std::string>{"real", "game"}));
}

TEST_F(ChronosTest, PausedGameTimeHoldsGameDelaysButNotRealOnes) {
  app->clock().SetTimeScale(0);
  Chronos::WaitOnSecond([this] { ran.push_back("game"); }, 0.1f);
  Chronos::WaitOnRealtimeSecond([this] { ran.push_back("real"); }, 0.1f);
  app->AdvanceSeconds(2);
  EXPECT_EQ(ran, std::vector<std::string>{"real"});

  app->clock().SetTimeScale(1);
  // None of the two paused seconds counted towards the game delay, so its full 0.1 still has to
  // pass here.
  app->AdvanceSeconds(0.15);
  EXPECT_EQ(ran, (std::vector<std::string>{"real", "game"}));
}

TEST_F(ChronosTest, SecondCarrierDestroysItsOwnObjectAndTheFirstKeepsRunning) {
  Chronos::WaitOnSecond([this] { ran.push_back("pending"); }, 0.3f);
  Chronos* first = Chronos::instance();
  ASSERT_NE(first, nullptr);

  engine::GameObject* extra = app->scene().CreateObject("Extra");
  extra->AddComponent<Chronos>();
  // The object is marked inside AddComponent but leaves the scene only once a frame has run, hence
  // the second lookup below.
  EXPECT_TRUE(extra->isDestroying()) << "gone at once";
  EXPECT_EQ(Chronos::instance(), first);
  app->AdvanceFrame();
  EXPECT_EQ(app->scene().Find("Extra"), nullptr);

  app->AdvanceSeconds(0.4);
  EXPECT_EQ(ran, std::vector<std::string>{"pending"});
  EXPECT_EQ(Chronos::instance(), first);
}

TEST_F(ChronosTest, ACarrierPlacedInTheSceneFirstIsTheOneUsed) {
  Chronos* placed = app->scene().CreateObject("Placed")->AddComponent<Chronos>();
  EXPECT_EQ(Chronos::instance(), placed);
  Chronos::WaitOnRealtimeSecond([this] { ran.push_back("done"); }, 0.1f);
  EXPECT_EQ(app->scene().Find("[UTILITY]Chronos"), nullptr);
  // The app is in debug mode, so the zeros come from the request finding a carrier already there.
  // No frame has run yet.
  EXPECT_EQ(TraceCounts(), (std::vector<int>{0, 0, 0}));
  app->AdvanceSeconds(0.2);
  EXPECT_EQ(ran, std::vector<std::string>{"done"});
}

TEST_F(ChronosTest, DestroyedCarrierDropsItsActionsAndTheNextRequestMakesANewOne) {
  Chronos::WaitOnSecond([this] { ran.push_back("first"); }, 0.1f);
  app->AdvanceSeconds(0.2);
  Chronos::WaitOnSecond([this] { ran.push_back("dropped"); }, 0.5f);
  Chronos* old = Chronos::instance();
  engine::Destroy(&old->gameObject());
  EXPECT_EQ(Chronos::instance(), nullptr) << "a carrier on its way out counts as none";

  Chronos::WaitOnSecond([this] { ran.push_back("second"); }, 0.1f);
  Chronos* renewed = Chronos::instance();
  ASSERT_NE(renewed, nullptr);
  EXPECT_NE(renewed, old);
  // Long enough for the 0.5 second action to have run, had it outlived its carrier.
  app->AdvanceSeconds(1);

  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(Carriers().size(), 1u);
  EXPECT_EQ(TraceCounts(), (std::vector<int>{2, 2, 1})) << "made twice, done once";
}

TEST_F(ChronosTest, StartupTracesAreDebugOnly) {
  MDL::isDebugBuild = false;
  Chronos::WaitOnSecond([this] { ran.push_back("quiet"); }, 0.0f);
  app->AdvanceFrame();
  EXPECT_EQ(ran, std::vector<std::string>{"quiet"});
  // Start-up still completes with the traces off; only the logging depends on the debug flag.
  EXPECT_TRUE(Chronos::chronosInit);
  EXPECT_EQ(TraceCounts(), (std::vector<int>{0, 0, 0}));
}

TEST_F(ChronosTest, AnEmptyActionOrANaNDelayStillComesDue) {
  Chronos::WaitOnSecond(Chronos::Action{}, 0.1f);
  // NaN compares false with every number, so a wait written as "until elapsed >= delay" would
  // never end. The empty action ahead of it must not stop this one either.
  Chronos::WaitOnRealtimeSecond([this] { ran.push_back("nan"); }, std::numeric_limits<float>::quiet_NaN());
  app->AdvanceSeconds(0.2);
  EXPECT_EQ(ran, std::vector<std::string>{"nan"});
  EXPECT_TRUE(Chronos::chronosInit);
}

namespace {

// Asks for a delayed action while the scene is being unloaded.
class LastWish : public engine::Component {
 public:
  // Static so that the count can still be read after the component and its scene are gone.
  static inline int granted = 0;

 protected:
  void OnDestroy() override {
    Chronos::WaitOnRealtimeSecond([] { ++granted; }, 0);
  }
};

}  // namespace

TEST_F(ChronosTest, ARequestWhileTheSceneIsUnloadedIsDroppedSafely) {
  LastWish::granted = 0;
  app->scene().CreateObject("Wisher")->AddComponent<LastWish>();
  Chronos::WaitOnRealtimeSecond([this] { ran.push_back("before"); }, 0.1f);
  app->AdvanceSeconds(0.2);
  // Destroying the app unloads the scene, which runs OnDestroy and so makes the late request. No
  // frame follows, and no new carrier may be left registered.
  app.reset();
  EXPECT_EQ(ran, std::vector<std::string>{"before"});
  EXPECT_EQ(LastWish::granted, 0);
  EXPECT_EQ(Chronos::instance(), nullptr);
}
