/*
 * Checks loading by path as a routine: the request goes out when the routine starts, the result is
 * waited for on physics steps, and a callback receives a copy, the raw template, an audio clip, or
 * null. The fixture runs over a private copy of the asset fixtures, with a Runner component to own
 * the routines and a LoadProbe on the templates to count awakenings. A typical test starts a load,
 * runs frames until a call counter moves, then looks at what was handed over. The counter also
 * shows that a callback comes exactly once, even when the load fails. Get, a plain component
 * lookup, is checked last.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/asset/AssetStore.h"
#include "engine/audio/WavReader.h"
#include "engine/base/Log.h"
#include "engine/routine/Waits.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/Text.h"
#include "game/util/MDL.h"
#include "game/util/PreLoader.h"
#include "tests/engine/TestApp.h"

using engine::GameObject;

namespace preloader_test {

// Sits on the fixture templates; counts how often a copy woke.
class LoadProbe : public engine::Component {
 public:
  SJ_COMPONENT(LoadProbe);
  int awakenings = 0;

 protected:
  void Awake() override { ++awakenings; }
};
SJ_REGISTER_COMPONENT(LoadProbe, "LoadProbe") {}

// Owns the routines of a test, and awaits a load as one step of its own routine.
class Runner : public engine::Component {
 public:
  std::vector<std::string> steps;
  // `load` is taken by value, so the coroutine's own frame keeps it alive while it waits. "after"
  // is added when the awaited routine has finished, which puts the callback's entry between the
  // two.
  engine::StagedRoutine AwaitLoad(engine::StagedRoutine load) {
    steps.push_back("begin");
    co_await load;
    steps.push_back("after");
  }
};

}  // namespace preloader_test

using namespace preloader_test;

namespace {

class PreLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineComponents();
    // The fixture templates carry this test-only component, so its type must be known before one
    // of them is loaded.
    LoadProbe::RegisterType();
    engine::Log::SetEcho(false);
    engine::Log::SetVerbose(true);
    MDL::isDebugBuild = true;
    const auto assets = testing_support::FreshFolder("preloader-assets");
    // A copy, because the setup writes a sound file into the folder and the fixtures themselves
    // must stay as they are.
    std::filesystem::copy(std::filesystem::path(SJ_TEST_FIXTURES) / "game/util", assets,
                          std::filesystem::copy_options::recursive);
    // 400 samples at 8000 per second, one channel: 0.05 s of a constant level.
    const engine::AudioClip beep("beep", 8000, 1, std::vector<float>(400, 0.25f));
    ASSERT_TRUE(engine::WriteWav(assets / "Audio/Beep.wav", beep));
    app = testing_support::MakeApp("preloader", assets);
    runner = app->scene().CreateObject("Runner")->AddComponent<Runner>();
    // Lets a test say at which physics step something happened, which does not depend on the frame
    // rate.
    app->physicsStep = [this] { ++physicsSteps; };
    engine::Log::ClearHistory();
  }

  // Counts exact matches of the whole text at warning level, so a changed wording shows up as a
  // count of 0.
  int Warnings(const std::string& text) const {
    int count = 0;
    for (const engine::LogMessage& message : engine::Log::History()) {
      count += message.level == engine::LogLevel::Warning && message.text == text ? 1 : 0;
    }
    return count;
  }
  static std::string NotFound(const std::string& path) {
    return "This Path: " + path + " may not be found, therefore return null";
  }
  // Runs frames until `calls` reaches `count`, for at most a second.
  bool RunUntilCalled(const int& calls, int count = 1) {
    // `calls` is held by reference and read again after each frame. A test with two loads on one
    // counter passes 2 for the second, since the count is not reset between them.
    return app->AdvanceUntil([&calls, count] { return calls >= count; }, 1.0);
  }

  std::unique_ptr<engine::HeadlessApp> app;
  Runner* runner = nullptr;
  int physicsSteps = 0;
};

}  // namespace

TEST_F(PreLoaderTest, NothingHappensUntilTheRoutineIsRun) {
  int calls = 0;
  engine::StagedRoutine load = PreLoader::Load("Prefabs/Panel", [&calls](GameObject*) { ++calls; });
  app->AdvanceFrames(5);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(app->scene().Find("Panel(Clone)"), nullptr);

  // Moved in, so the routine belongs to the runner from here on.
  runner->StartRoutine(std::move(load));
  // Checked without running a frame: StartRoutine goes as far as the first wait, and the request
  // is made before that.
  EXPECT_EQ(app->assets().pendingCount(), 1u) << "the request starts when the routine runs";
  EXPECT_TRUE(RunUntilCalled(calls));
}

TEST_F(PreLoaderTest, CallbackComesOnePhysicsStepAfterTheLoadIsSeenDone) {
  int stepAtCallback = -1;
  GameObject* copy = nullptr;
  runner->StartRoutine(PreLoader::Load("Prefabs/Panel", [&](GameObject* made) {
    stepAtCallback = physicsSteps;
    // Taken along so that the copy's name, place and awakenings can be checked once the wait below
    // is over.
    copy = made;
  }));
  EXPECT_EQ(stepAtCallback, -1) << "never inside the call";
  ASSERT_TRUE(app->AdvanceUntil([&] { return stepAtCallback >= 0; }, 1.0));
  // The load is published before the first step, seen done there, and handed over at the next.
  EXPECT_EQ(stepAtCallback, 2);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Panel(Clone)");
  EXPECT_EQ(copy->transform().parent(), nullptr) << "at the top of the scene";
  EXPECT_EQ(copy->GetComponent<LoadProbe>()->awakenings, 1);
}

TEST_F(PreLoaderTest, CallerAwaitingTheLoadGoesOnOnlyAfterTheCallback) {
  runner->StartRoutine(runner->AwaitLoad(PreLoader::Load(
      "Prefabs/Panel", [this](GameObject* made) { runner->steps.push_back(made ? "callback" : "nothing"); })));
  // Three entries are expected whether or not the load succeeds, since a null result is recorded
  // as "nothing"; the comparison below tells the two apart.
  ASSERT_TRUE(app->AdvanceUntil([this] { return runner->steps.size() == 3; }, 1.0));
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin", "callback", "after"}));
}

TEST_F(PreLoaderTest, MissingOrWrongKindWarnsOnceAndHandsOverNothing) {
  struct Case {
    const char* what;
    const char* path;
    bool audio;  // through LoadAudio rather than Load
  };
  // Two of the four paths do exist but hold the other kind of asset. These must end just like a
  // missing path: same warning, null to the callback.
  const Case cases[] = {
      {"no such path", "Prefabs/Nowhere", false},
      {"a clip asked for as a template", "Audio/Beep", false},
      {"a template asked for as a clip", "Prefabs/Panel", true},
      {"no such clip", "Audio/Silence", true},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the single warning counted below belongs to this path.
    engine::Log::ClearHistory();
    int calls = 0;
    // Starts as true so that the callback itself has to bring the false that is expected.
    bool gotSomething = true;
    if (c.audio) {
      runner->StartRoutine(PreLoader::LoadAudio(c.path, [&](std::shared_ptr<engine::AudioClip> clip) {
        ++calls;
        gotSomething = clip != nullptr;
      }));
    } else {
      runner->StartRoutine(PreLoader::Load(c.path, [&](GameObject* made) {
        ++calls;
        gotSomething = made != nullptr;
      }));
    }
    ASSERT_TRUE(RunUntilCalled(calls)) << c.what;
    // Ten frames more, to catch a second call or a second warning that comes late.
    app->AdvanceFrames(10);
    EXPECT_EQ(calls, 1) << c.what;
    EXPECT_FALSE(gotSomething) << c.what;
    EXPECT_EQ(Warnings(NotFound(c.path)), 1) << c.what;
  }
}

TEST_F(PreLoaderTest, CopyUnderAParentKeepsTheTemplatesLocalPlacement) {
  GameObject* canvas = app->scene().CreateObject("Canvas");
  canvas->transform().SetLocalPosition({10, 0, 0});
  canvas->transform().SetLocalScale({3, 3, 3});
  GameObject* copy = nullptr;
  int calls = 0;
  runner->StartRoutine(PreLoader::Load(
      "Prefabs/Panel",
      [&](GameObject* made) {
        copy = made;
        ++calls;
      },
      &canvas->transform()));
  ASSERT_TRUE(RunUntilCalled(calls));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().parent(), &canvas->transform());
  EXPECT_EQ(copy->transform().localPosition(), engine::Vec3(1, 2, 3));
  EXPECT_EQ(copy->transform().localScale(), engine::Vec3(2, 2, 2));
  EXPECT_NEAR(copy->transform().localEulerAngles().y, 90.0f, 1e-3f);
  // The canvas scales the local place by 3 and adds its own position: 10 + 3 * 1 = 13, 3 * 2 = 6,
  // 3 * 3 = 9.
  EXPECT_EQ(copy->transform().position(), engine::Vec3(13, 6, 9));
  EXPECT_NE(copy->transform().Find("Title"), nullptr);
}

TEST_F(PreLoaderTest, ActiveStateIsGivenOnlyAfterTheCallbackReturns) {
  struct Case {
    const char* path;
    std::optional<bool> active;
    bool seenInCallback;
    bool afterwards;
  };
  // seenInCallback is the template's own state, as the request has not been applied yet;
  // afterwards is the requested state or, when unset, still the template's. HiddenPanel with true
  // is thus false in the callback and true later.
  const Case cases[] = {
      {"Prefabs/Panel", false, true, false},       {"Prefabs/Panel", true, true, true},
      {"Prefabs/Panel", std::nullopt, true, true}, {"Prefabs/HiddenPanel", true, false, true},
      {"Prefabs/HiddenPanel", false, false, false}, {"Prefabs/HiddenPanel", std::nullopt, false, false},
  };
  GameObject* canvas = app->scene().CreateObject("Canvas");
  for (const bool underCanvas : {false, true}) {
    for (const Case& c : cases) {
      const std::string label = std::string(c.path) + (c.active ? (*c.active ? " true" : " false") : " unset") +
                                (underCanvas ? " under the canvas" : " at the top");
      // Copies from earlier rounds stay in the scene under the same names, so this pointer is used
      // and not a search by name.
      GameObject* copy = nullptr;
      // Starts as the opposite of what is expected, so the check can't pass on its starting value.
      bool seen = !c.seenInCallback;
      int calls = 0;
      auto act = [&](GameObject* made) {
        copy = made;
        seen = made->activeSelf();
        ++calls;
      };
      engine::Transform* parent = &canvas->transform();
      // Leaving the state unset means calling the form without that argument, and a parent may be
      // given or not, which makes four forms to go through.
      if (c.active) {
        runner->StartRoutine(underCanvas ? PreLoader::Load(c.path, act, parent, *c.active)
                                         : PreLoader::Load(c.path, act, *c.active));
      } else {
        runner->StartRoutine(underCanvas ? PreLoader::Load(c.path, act, parent) : PreLoader::Load(c.path, act));
      }
      ASSERT_TRUE(RunUntilCalled(calls)) << label;
      EXPECT_EQ(seen, c.seenInCallback) << label;
      EXPECT_EQ(copy->activeSelf(), c.afterwards) << label;
      EXPECT_EQ(copy->transform().parent(), underCanvas ? parent : nullptr) << label;
      // A copy that starts inactive and is switched on wakes then, once.
      const int awakenings = copy->GetComponent<LoadProbe>()->awakenings;
      // Wakes once if it was active at either moment. A copy that is active first and then
      // switched off has still woken; HiddenPanel left off has not.
      EXPECT_EQ(awakenings, c.afterwards || c.seenInCallback ? 1 : 0) << label;
    }
  }
}

TEST_F(PreLoaderTest, LoadRawHandsOverTheTemplateAndEditsShowInLaterCopies) {
  GameObject* raw = nullptr;
  int calls = 0;
  runner->StartRoutine(PreLoader::LoadRaw("Prefabs/Panel", [&](GameObject* root) {
    raw = root;
    ++calls;
  }));
  ASSERT_TRUE(RunUntilCalled(calls));
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->name(), "Panel") << "not a copy";
  EXPECT_NE(raw->scene(), &app->scene()) << "the template stays out of the live scene";
  // The template is loaded and active by itself, yet it is not part of a running scene, so Awake
  // must not have run.
  EXPECT_EQ(raw->GetComponent<LoadProbe>()->awakenings, 0) << "nothing in a template wakes";
  EXPECT_EQ(app->scene().Find("Panel(Clone)"), nullptr);

  // Changes the shared template and not an object in play, which is why the next copy starts out
  // at (7, 7, 7).
  raw->transform().SetLocalPosition({7, 7, 7});
  GameObject* copy = nullptr;
  runner->StartRoutine(PreLoader::Load("Prefabs/Panel", [&](GameObject* made) {
    copy = made;
    ++calls;
  }));
  ASSERT_TRUE(RunUntilCalled(calls, 2));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().localPosition(), engine::Vec3(7, 7, 7));
}

TEST_F(PreLoaderTest, ARawTemplateStaysLoadedThroughReleasesSoItsEditsLast) {
  GameObject* raw = nullptr;
  int calls = 0;
  runner->StartRoutine(PreLoader::LoadRaw("Prefabs/Panel", [&](GameObject* root) {
    raw = root;
    ++calls;
  }));
  ASSERT_TRUE(RunUntilCalled(calls));
  ASSERT_NE(raw, nullptr);
  raw->transform().SetLocalPosition({7, 7, 7});
  // Two boards replaced later, nobody has asked for the template: it is still the one edited.
  app->assets().ReleaseUnused();
  app->assets().ReleaseUnused();
  EXPECT_TRUE(app->assets().IsLoaded("Prefabs/Panel"));
  GameObject* copy = nullptr;
  runner->StartRoutine(PreLoader::Load("Prefabs/Panel", [&](GameObject* made) {
    copy = made;
    ++calls;
  }));
  ASSERT_TRUE(RunUntilCalled(calls, 2));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().localPosition(), engine::Vec3(7, 7, 7));
}

TEST_F(PreLoaderTest, LoadAudioHandsOverTheClip) {
  std::shared_ptr<engine::AudioClip> clip;
  int calls = 0;
  runner->StartRoutine(PreLoader::LoadAudio("Audio/Beep", [&](std::shared_ptr<engine::AudioClip> loaded) {
    clip = std::move(loaded);
    ++calls;
  }));
  ASSERT_TRUE(RunUntilCalled(calls));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->sampleRate(), 8000);
  EXPECT_EQ(clip->frames(), 400u);
  // Verbose logging is on in this fixture, so an empty history means that a successful load writes
  // no message at any level.
  EXPECT_EQ(engine::Log::History().size(), 0u) << "nothing to report";
}

TEST_F(PreLoaderTest, LoadsSideBySideEachCallTheirOwnCallbackOnce) {
  std::vector<int> calls(3, 0);
  const char* paths[] = {"Prefabs/Panel", "Prefabs/HiddenPanel", "Prefabs/Nowhere"};
  for (int i = 0; i < 3; ++i) {
    // `i` is captured by value because the callbacks run after the loop has ended, while `calls`
    // is shared by reference and outlives them.
    runner->StartRoutine(PreLoader::Load(paths[i], [&calls, i](GameObject*) { ++calls[i]; }));
  }
  ASSERT_TRUE(app->AdvanceUntil([&] { return calls[0] && calls[1] && calls[2]; }, 1.0));
  // Further frames after the three have answered, so that a repeated callback would raise a count
  // above 1.
  app->AdvanceFrames(10);
  EXPECT_EQ(calls, (std::vector<int>{1, 1, 1}));
  EXPECT_NE(app->scene().Find("Panel(Clone)"), nullptr);
  EXPECT_NE(app->scene().Find("HiddenPanel(Clone)"), nullptr);
}

TEST_F(PreLoaderTest, PausedGameTimeHoldsTheLoad) {
  app->clock().SetTimeScale(0);
  int calls = 0;
  runner->StartRoutine(PreLoader::Load("Prefabs/Panel", [&calls](GameObject*) { ++calls; }));
  app->AdvanceSeconds(1);
  EXPECT_EQ(calls, 0) << "no physics steps while paused";
  app->clock().SetTimeScale(1);
  // The waiting load carries on by itself once time moves again; it need not be started anew.
  EXPECT_TRUE(RunUntilCalled(calls));
}

TEST_F(PreLoaderTest, ParentGoneBeforeTheCopyMakesNoCopy) {
  GameObject* canvas = app->scene().CreateObject("Canvas");
  // Starts out non-null, so the null found at the end must have come from the callback.
  GameObject* copy = canvas;
  int calls = 0;
  runner->StartRoutine(PreLoader::Load(
      "Prefabs/Panel",
      [&](GameObject* made) {
        copy = made;
        ++calls;
      },
      &canvas->transform(), true));
  // Destroyed after the load was started and before a frame has run, so the parent disappears
  // while the request is still under way.
  engine::Destroy(canvas);
  ASSERT_TRUE(RunUntilCalled(calls));
  EXPECT_EQ(copy, nullptr);
  // No probe anywhere in the scene: a copy was not made at the top level in place of the lost
  // parent either.
  EXPECT_EQ(app->scene().FindObjectsOfType<LoadProbe>().size(), 0u);
  EXPECT_EQ(Warnings("The parent for Path: Prefabs/Panel is gone, therefore return null"), 1);
}

// The `true` asks for the copy to be switched on after the callback returns, and by then the
// callback has destroyed it. The loader has to notice this and leave the copy as it is.
TEST_F(PreLoaderTest, CallbackThatDestroysTheCopyIsLeftAlone) {
  int calls = 0;
  runner->StartRoutine(PreLoader::Load(
      "Prefabs/HiddenPanel",
      [&calls](GameObject* made) {
        engine::Destroy(made);
        ++calls;
      },
      true));
  ASSERT_TRUE(RunUntilCalled(calls));
  // Gives the destruction a frame to finish before the scene is searched.
  app->AdvanceFrame();
  EXPECT_EQ(app->scene().Find("HiddenPanel(Clone)"), nullptr);
  EXPECT_EQ(app->scene().FindObjectsOfType<LoadProbe>().size(), 0u);
}

TEST_F(PreLoaderTest, GetFindsTheComponentOrNone) {
  GameObject* panel = app->scene().CreateObject("Panel");
  LoadProbe* probe = panel->AddComponent<LoadProbe>();
  EXPECT_EQ(PreLoader::Get<LoadProbe>(panel), probe);
  // An object has its transform from creation, ahead of the probe added later, so a search by the
  // common base type finds the transform first.
  EXPECT_EQ(PreLoader::Get<engine::Component>(panel), &panel->transform()) << "the first of a base type";
  EXPECT_EQ(PreLoader::Get<engine::Text>(panel), nullptr);
  // A null object is allowed and gives null, so the result of a failed load can be passed straight
  // in.
  EXPECT_EQ(PreLoader::Get<LoadProbe>(nullptr), nullptr);
}
