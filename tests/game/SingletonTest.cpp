/*
 * Exercises the on-demand lookup behind SingletonComponent and the level filter of MDL, both
 * steered by static state that belongs to a type rather than to one app. The singleton cases build
 * a headless app, call Instance() and compare the answer with what FindObjectsOfType sees in the
 * scene, so that a wrongly made twin shows up as well as a wrong pointer. Cases that destroy a
 * manager in the middle of a run put its quitting flag back by hand. The MDL cases start from an
 * emptied log history, write through MDL and compare the recorded levels and texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/FieldRegistry.h"
#include "game/util/MDL.h"
#include "game/util/SingletonComponent.h"
#include "tests/engine/TestApp.h"

using engine::GameObject;
using testing_support::MakeApp;

namespace singleton_test {

// One manager type per situation: each type keeps its own instance and quitting flag.
class LoneManager : public SingletonComponent<LoneManager> {
 public:
  SJ_COMPONENT(LoneManager);
};
SJ_REGISTER_COMPONENT(LoneManager, "LoneManager") {}

// None of these types is registered, so an object made for one of them carries the qualified C++
// name, as in "(singleton) singleton_test::SleepyManager".
class PairManager : public SingletonComponent<PairManager> {};
class SleepyManager : public SingletonComponent<SleepyManager> {};
class DoomedManager : public SingletonComponent<DoomedManager> {};
class UnregisteredManager : public SingletonComponent<UnregisteredManager> {};

// Asks for itself while it wakes, which happens inside Instance() when it is made on demand.
class SelfAskingManager : public SingletonComponent<SelfAskingManager> {
 public:
  // Null means that Awake did not run or that the nested request gave nothing; the test accepts
  // neither.
  SelfAskingManager* seenInAwake = nullptr;

 protected:
  // Runs before the outer Instance() call has returned, so the nested lookup has to find this
  // half-made object already. Otherwise it would make a second one, whose Awake would ask again.
  void Awake() override { seenInAwake = Instance(); }
};

// Records what LoneManager::Instance() gives while this component goes away.
class Farewell : public engine::Component {
 public:
  // Static because the test reads it after the component and its app are gone. It also outlives
  // the test, which is why the test clears it first.
  static inline std::vector<bool> answers;

 protected:
  // Keeps only whether a manager came back, not the pointer, which would dangle once the scene is
  // freed.
  void OnDestroy() override { answers.push_back(LoneManager::Instance() != nullptr); }
};

}  // namespace singleton_test

using namespace singleton_test;

namespace {

// Puts a manager into the scene without going through Instance(), so the test decides which
// instances exist before the first request.
template <class T>
T* AddManager(engine::HeadlessApp& app, const std::string& name) {
  return app.scene().CreateObject(name)->AddComponent<T>();
}

}  // namespace

TEST(Singleton, AbsentManagerIsMadeOnFirstRequestUnderItsRegisteredName) {
  LoneManager::RegisterType();
  auto app = MakeApp("singleton-made");
  // Guards the premise: with a manager already present, Instance() could hand that one out and
  // nothing would be shown about making one.
  ASSERT_TRUE(app->scene().FindObjectsOfType<LoneManager>().empty());

  LoneManager* made = LoneManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "(singleton) LoneManager");
  EXPECT_EQ(made->gameObject().transform().parent(), nullptr);
  app->AdvanceFrames(3);
  EXPECT_EQ(LoneManager::Instance(), made);
  EXPECT_EQ(app->scene().FindObjectsOfType<LoneManager>().size(), 1u);
}

TEST(Singleton, UnregisteredTypeIsNamedByItsCppName) {
  auto app = MakeApp("singleton-cpp-name");
  UnregisteredManager* made = UnregisteredManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "(singleton) singleton_test::UnregisteredManager");
}

TEST(Singleton, FirstOfSeveralInTheSceneIsHandedOutEveryTime) {
  auto app = MakeApp("singleton-pair");
  GameObject* holder = app->scene().CreateObject("Managers");
  // The expected manager sits below a parent while the second is a root object, so being at the
  // root gives no precedence.
  PairManager* first = app->scene().CreateObject("First", &holder->transform())->AddComponent<PairManager>();
  AddManager<PairManager>(*app, "Second");

  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(PairManager::Instance(), first) << "round " << round;
    app->AdvanceFrame();
  }
  EXPECT_EQ(app->scene().FindObjectsOfType<PairManager>().size(), 2u) << "none was made";
}

TEST(Singleton, InactiveManagerIsPassedOverAndAnotherIsMade) {
  auto app = MakeApp("singleton-inactive");
  SleepyManager* asleep = AddManager<SleepyManager>(*app, "Asleep");
  // Deactivated before anything asks for this type, so Instance() has had no chance to remember
  // the object while it was active.
  asleep->gameObject().SetActive(false);

  SleepyManager* handed = SleepyManager::Instance();
  ASSERT_NE(handed, nullptr);
  EXPECT_NE(handed, asleep);
  EXPECT_EQ(handed->gameObject().name(), "(singleton) singleton_test::SleepyManager");
}

TEST(Singleton, AfterAnyInstanceIsDestroyedNoneIsHandedOutForTheRestOfTheRun) {
  auto app = MakeApp("singleton-doomed");
  DoomedManager* kept = AddManager<DoomedManager>(*app, "Kept");
  DoomedManager* spare = AddManager<DoomedManager>(*app, "Spare");
  ASSERT_EQ(DoomedManager::Instance(), kept);
  ASSERT_FALSE(DoomedManager::applicationIsQuitting);

  // The instance destroyed here was never handed out. The flag belongs to the type, not to an
  // object, so losing the spare also puts the kept one out of reach of Instance().
  engine::Destroy(&spare->gameObject());
  app->AdvanceFrame();
  EXPECT_TRUE(DoomedManager::applicationIsQuitting);
  EXPECT_EQ(DoomedManager::Instance(), nullptr) << "the other one still exists, yet none is handed out";
  app->AdvanceFrames(2);
  EXPECT_EQ(DoomedManager::Instance(), nullptr);
  EXPECT_EQ(app->scene().FindObjectsOfType<DoomedManager>().size(), 1u) << "no replacement was made";

  DoomedManager::applicationIsQuitting = false;  // the next test's run starts fresh
}

TEST(Singleton, InstanceOnItsWayOutIsNotHandedOut) {
  auto app = MakeApp("singleton-dying");
  app->scene().CreateObject("Camera");  // the scene itself stays
  PairManager* only = AddManager<PairManager>(*app, "Only");
  ASSERT_EQ(PairManager::Instance(), only);
  engine::Destroy(&only->gameObject());
  EXPECT_EQ(PairManager::Instance(), nullptr) << "destroyed this frame, not yet freed";
  EXPECT_EQ(app->scene().FindObjectsOfType<PairManager>().size(), 0u) << "and nothing was made instead";
  app->AdvanceFrame();
  // Asked again once the object has been freed: the answer has to stay null instead of turning
  // into a new manager.
  EXPECT_EQ(PairManager::Instance(), nullptr);
  // PairManager also serves the test with two managers, so its flag must not be left set by this
  // one.
  PairManager::applicationIsQuitting = false;
}

TEST(Singleton, UnloadingTheSceneMakesNothingAndTheNextRunStartsFresh) {
  LoneManager::RegisterType();
  Farewell::answers.clear();
  {
    // The inner scope ends the app, which unloads the scene and runs Farewell::OnDestroy. The
    // checks after the block rely on that having happened.
    auto app = MakeApp("singleton-run1");
    app->scene().CreateObject("Bye")->AddComponent<Farewell>();
    ASSERT_NE(LoneManager::Instance(), nullptr);
    app->AdvanceFrame();
  }
  // The list must hold exactly one false. An empty list would mean that OnDestroy never ran, and a
  // true that a manager was handed out during the unload.
  EXPECT_EQ(Farewell::answers, std::vector<bool>{false}) << "no manager is brought back while the scene goes";
  EXPECT_FALSE(LoneManager::applicationIsQuitting);

  auto next = MakeApp("singleton-run2");
  LoneManager* fresh = LoneManager::Instance();
  ASSERT_NE(fresh, nullptr);
  // A non-null pointer alone would not do: an instance remembered from the first run would belong
  // to a scene that no longer exists.
  EXPECT_EQ(fresh->scene(), &next->scene());
}

TEST(Singleton, ManagerAskingForItselfWhileMadeGetsItselfAndNoTwin) {
  auto app = MakeApp("singleton-self");
  SelfAskingManager* made = SelfAskingManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->seenInAwake, made);
  EXPECT_EQ(app->scene().FindObjectsOfType<SelfAskingManager>().size(), 1u);
}

namespace {

class MDLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::SetVerbose(true);
    engine::Log::ClearHistory();
  }
  // Runs even after a failed assertion, so the release case cannot leave the flag false for the
  // debug case, which requires it to be true at the start.
  void TearDown() override { MDL::isDebugBuild = true; }

  using Line = std::pair<engine::LogLevel, std::string>;
  // Copies the history into plain pairs so that a test can compare the whole log at once: order,
  // levels, texts and the absence of extra entries.
  static std::vector<Line> Logged() {
    std::vector<Line> lines;
    for (const engine::LogMessage& message : engine::Log::History()) lines.emplace_back(message.level, message.text);
    return lines;
  }
};

}  // namespace

TEST_F(MDLTest, DebugBuildWritesEveryLevel) {
  ASSERT_TRUE(MDL::isDebugBuild) << "on from the start";
  MDL::Log("loading level 3");
  MDL::LogWarning(std::string("stage data missing"));
  MDL::LogError("Error while retrieving stage data");
  const std::vector<Line> expected{{engine::LogLevel::Info, "loading level 3"},
                                                 {engine::LogLevel::Warning, "stage data missing"},
                                                 {engine::LogLevel::Error, "Error while retrieving stage data"}};
  EXPECT_EQ(Logged(), expected);
}

TEST_F(MDLTest, ReleaseBuildWritesOnlyErrors) {
  MDL::isDebugBuild = false;
  MDL::Log("trace");
  MDL::LogWarning("careful");
  MDL::LogError("broken");
  const std::vector<Line> expected{{engine::LogLevel::Error, "broken"}};
  EXPECT_EQ(Logged(), expected);
}

TEST_F(MDLTest, AnyValueIsWrittenInItsTextForm) {
  MDL::Log(42);
  MDL::Log(0.5);
  MDL::Log(true);
  MDL::LogError(std::string_view("view"));
  // Stops the test on a wrong count, because the indexing below would run past the end of a
  // shorter list.
  ASSERT_EQ(Logged().size(), 4u);
  EXPECT_EQ(Logged()[0].second, "42");
  EXPECT_EQ(Logged()[1].second, "0.5");
  // A bool is written as a word, not as the 1 it would convert to.
  EXPECT_EQ(Logged()[2].second, "true");
  EXPECT_EQ(Logged()[3].second, "view");
}
