/*
 * Checks how animator states are read from JSON, played over frames and written back, and how
 * registered fields and operations are reached by name. The fixture registers the Gauge and Bell
 * types and builds a headless app; Spawn then turns a JSON screen into a live object whose
 * Animator writes Gauge fields and child transforms and calls Gauge operations. Tests pass exact
 * frame lengths to RunFrame and read the results off the Gauge, the transforms and the log.
 * Registration has to come before a template is read, since tracks and events are checked against
 * the registered names at load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/asset/TemplateReader.h"
#include "engine/base/Log.h"
#include "engine/scene/Animator.h"
#include "engine/scene/FieldRegistry.h"
#include "tests/engine/TestApp.h"

using namespace engine;

namespace {

// Stands for the game's UI parts: fields a track can drive and operations an event can call.
class Gauge : public Component {
 public:
  SJ_COMPONENT(Gauge);
  // Starts at 1, so a test that sees 0 or 0.5 knows a track wrote it.
  float alpha = 1;
  int notches = 0;
  bool lit = false;
  // Registered like the other fields but neither a number nor a flag, so it serves as the field a
  // track must refuse.
  std::string label;
  // A count rather than a flag, so an event that fires twice in one pass shows up. It is not
  // registered as a field; only Ping changes it.
  int pings = 0;
  int added = 0;
  float scaled = 0;
  std::vector<std::string> said;

  void Ping() { ++pings; }
  void Add(int amount) { added += amount; }
  void Scale(float factor) { scaled = factor; }
  // Copies the text into an owned string, because the view need not outlive the call.
  void Say(std::string_view text) { said.emplace_back(text); }
};

// A second type with an operation of the same name, to show which one a bare name reaches.
class Bell : public Component {
 public:
  SJ_COMPONENT(Bell);
  // Separate from Gauge's count, so a test can tell which of the two Ping operations ran.
  int rings = 0;
  void Ping() { ++rings; }
};

// Plays a state on its target once, from its own Update.
class Cue : public Component {
 public:
  // Null means nothing to do. A test sets it, with the state name, between frames.
  Animator* target = nullptr;
  std::string state;

 protected:
  void Update() override {
    if (!target) return;
    target->Play(state);
    // Cleared after one Play; otherwise each later frame would restart the state and its time
    // could never move on from 0.
    target = nullptr;
  }
};

SJ_REGISTER_COMPONENT(Gauge, "Gauge") {
  // These names are what a track writes after "Gauge.", and their order here is the order the
  // unknown-field message lists them in: alpha, notches, lit, label.
  fields.Add("alpha", &Gauge::alpha).Add("notches", &Gauge::notches).Add("lit", &Gauge::lit).Add("label", &Gauge::label);
  // The four operations cover the argument kinds an event can carry: none, int, float and string.
  fields.Operation("Ping", &Gauge::Ping)
      .Operation("Add", &Gauge::Add)
      .Operation("Scale", &Gauge::Scale)
      .Operation("Say", &Gauge::Say);
}

SJ_REGISTER_COMPONENT(Bell, "Bell") { fields.Operation("Ping", &Bell::Ping); }

// A screen: Animator and Gauge on the root, a Panel with a Glow below it.
std::string ScreenJson(const std::string& animatorFields) {
  // The argument is pasted in as the value of "fields", so it must be a complete JSON object,
  // braces included. The root's name matters too: its live copy appears in warnings as
  // 'Screen(Clone)'.
  return R"({ "name": "Screen",
    "components": [ { "type": "Gauge" }, { "type": "Animator", "fields": )" +
         animatorFields + R"( } ],
    "children": [ { "name": "Panel", "children": [ { "name": "Glow" } ] } ] })";
}

// Holds one app and at most one spawned screen per test. The animator and gauge pointers stay null
// in tests that never call Spawn.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Types go in before any template is read, because the reader looks up component, field and
    // operation names in the registry.
    RegisterEngineComponents();
    Gauge::RegisterType();
    Bell::RegisterType();
    Log::SetEcho(false);
    // The log history is shared by the whole process, so it is emptied here; a warning left by an
    // earlier test could otherwise satisfy a Log::Contains check.
    Log::ClearHistory();
    app = testing_support::MakeApp("animator");
  }
  // Echo is a process-wide switch, so it is put back for whatever runs next.
  void TearDown() override { Log::SetEcho(true); }

  // Loads the screen with these animator fields and puts a copy into the live scene.
  GameObject* Spawn(const std::string& animatorFields) {
    std::string error;
    tmpl = ReadTemplateText(ScreenJson(animatorFields), "inline/screen", resolver, &error);
    // EXPECT and a null return stand in for ASSERT, which cannot be used in a function that
    // returns a value. Callers therefore wrap Spawn in ASSERT_NE or check its result before
    // touching animator or gauge.
    EXPECT_NE(tmpl, nullptr) << error;
    if (!tmpl) return nullptr;
    // When this returns the default state is already playing and its first pose is applied, so
    // tests can check both without running a frame.
    GameObject* screen = Instantiate(*tmpl, nullptr, &app->scene());
    animator = screen->GetComponent<Animator>();
    gauge = screen->GetComponent<Gauge>();
    return screen;
  }

  std::unique_ptr<HeadlessApp> app;
  // Resolves nothing: the inline screens refer to no assets.
  AssetResolver resolver = [](std::string_view) -> std::shared_ptr<Asset> { return nullptr; };
  std::shared_ptr<Template> tmpl;
  Animator* animator = nullptr;
  Gauge* gauge = nullptr;
};

// Invoke converts an argument when no value is lost and otherwise returns false without calling
// the operation. Add gets 3 and then 2.0, giving 5; the later 2.5 is refused and the total stays
// 5.
TEST_F(AnimatorTest, RegisteredOperationsAreCalledByNameWithTheirArgument) {
  GameObject* object = app->scene().CreateObject("Dial");
  Gauge* dial = object->AddComponent<Gauge>();
  const ComponentType* type = FieldRegistry::Instance().Find("Gauge");
  ASSERT_NE(type, nullptr);

  EXPECT_TRUE(type->Invoke(*dial, "Ping"));
  EXPECT_TRUE(type->Invoke(*dial, "Add", 3));
  EXPECT_TRUE(type->Invoke(*dial, "Add", 2.0f));  // a whole float is an int
  EXPECT_TRUE(type->Invoke(*dial, "Scale", 4));   // an int is a float
  EXPECT_TRUE(type->Invoke(*dial, "Say", std::string("hello")));
  EXPECT_EQ(dial->pings, 1);
  EXPECT_EQ(dial->added, 5);
  EXPECT_FLOAT_EQ(dial->scaled, 4.0f);
  EXPECT_EQ(dial->said, std::vector<std::string>{"hello"});

  // An unknown name is answered with a quiet false, while a wrong argument kind also logs a
  // warning naming the operation and the object.
  EXPECT_FALSE(type->Invoke(*dial, "Vanish"));
  EXPECT_FALSE(Log::Contains(LogLevel::Warning, "Vanish"));
  EXPECT_FALSE(type->Invoke(*dial, "Add", 2.5f));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "operation 'Gauge.Add' takes an int, not a float (on 'Dial')"));
  // The argument must match in both directions: Ping refuses one it does not take, and Say refuses
  // to run without one.
  EXPECT_FALSE(type->Invoke(*dial, "Ping", 1));
  EXPECT_FALSE(type->Invoke(*dial, "Say"));
  EXPECT_EQ(dial->pings, 1);
  EXPECT_EQ(dial->added, 5);
  EXPECT_TRUE(dial->said.size() == 1);

  ASSERT_NE(type->FindOperation("Say"), nullptr);
  EXPECT_EQ(type->FindOperation("Say")->argKind(), OperationArgKind::String);
  EXPECT_EQ(type->FindOperation("Ping")->argKind(), OperationArgKind::None);
}

// SetNumber takes a double for number and flag fields alike and fits it to the field's own type. A
// refused write returns false and leaves the old value.
TEST_F(AnimatorTest, NumberAndFlagFieldsAreWrittenThroughTheRegistry) {
  GameObject* object = app->scene().CreateObject("Dial");
  Gauge* dial = object->AddComponent<Gauge>();
  const ComponentType* type = FieldRegistry::Instance().Find("Gauge");
  ASSERT_NE(type, nullptr);
  const FieldBase* alpha = type->FindField("alpha");
  const FieldBase* notches = type->FindField("notches");
  const FieldBase* lit = type->FindField("lit");
  const FieldBase* label = type->FindField("label");
  EXPECT_EQ(alpha->valueKind(), FieldValueKind::Number);
  EXPECT_EQ(notches->valueKind(), FieldValueKind::Number);
  EXPECT_EQ(lit->valueKind(), FieldValueKind::Flag);
  EXPECT_EQ(label->valueKind(), FieldValueKind::Other);

  EXPECT_TRUE(alpha->SetNumber(*dial, 0.25));
  EXPECT_FLOAT_EQ(dial->alpha, 0.25f);
  // An int field rounds to the nearest whole number, so 2.6 becomes 3 rather than 2.
  EXPECT_TRUE(notches->SetNumber(*dial, 2.6));
  EXPECT_EQ(dial->notches, 3);
  // Values beyond int are clamped to its limit; converting 1e30 directly would be undefined
  // behaviour in C++.
  EXPECT_TRUE(notches->SetNumber(*dial, 1e30));
  EXPECT_EQ(dial->notches, std::numeric_limits<int>::max());
  EXPECT_TRUE(lit->SetNumber(*dial, 1));
  EXPECT_TRUE(dial->lit);
  EXPECT_FALSE(label->SetNumber(*dial, 1));
  // NaN is refused, and the check below shows alpha still holds the 0.25 written earlier.
  EXPECT_FALSE(alpha->SetNumber(*dial, std::nan("")));
  EXPECT_FLOAT_EQ(dial->alpha, 0.25f);

  double read = 0;
  EXPECT_TRUE(lit->GetNumber(*dial, read));
  EXPECT_EQ(read, 1.0);
  EXPECT_TRUE(alpha->GetNumber(*dial, read));
  // An exact comparison works because 0.25 has an exact float representation.
  EXPECT_EQ(read, 0.25);
  EXPECT_FALSE(label->GetNumber(*dial, read));
}

// Number and vector tracks blend linearly between neighbouring keys, a flag switches at its key,
// and values hold before the first key and after the last. At clip time 0.7, alpha is halfway from
// 1 to 0.5, so 0.75; the turn is 0.2 of the 0.5 seconds between its keys, so 0.4 * 90 = 36
// degrees.
TEST_F(AnimatorTest, TracksInterpolateBetweenKeysAndHoldTheLastPose) {
  ASSERT_NE(Spawn(R"({ "defaultState": "Open", "states": { "Open": { "length": 1, "tracks": [
      { "path": "", "property": "Gauge.alpha", "keys": [[0, 0], [0.4, 1], [1, 0.5]] },
      { "path": "Panel", "property": "scale", "keys": [[0, [0, 0, 0]], [1, [2, 4, 1]]] },
      { "path": "Panel", "property": "rotation", "keys": [[0.5, [0, 0, 0]], [1, [0, 0, 90]]] },
      { "path": "Panel/Glow", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [10, 0, -10]]] },
      { "path": "", "property": "Gauge.lit", "keys": [[0, false], [0.5, true]] } ] } } })"),
            nullptr);
  Transform& panel = *animator->transform().Find("Panel");
  Transform& glow = *animator->transform().Find("Panel/Glow");
  // The first pose shows at once, before any frame.
  EXPECT_FLOAT_EQ(gauge->alpha, 0.0f);

  struct Row {
    // Frame lengths add up to clipTime until the clip ends: 0.1, 0.3, 0.4, 0.7, 1.0. The last row
    // runs another 0.5 and stays at 1.0.
    double frame;  // real seconds of this frame
    double clipTime;
    float alpha;
    float scaleY;
    float turnZ;
    float glowX;
    bool lit;
  };
  const std::vector<Row> table = {
      {0.1, 0.1, 0.25f, 0.4f, 0, 1, false},   {0.2, 0.3, 0.75f, 1.2f, 0, 3, false},
      {0.1, 0.4, 1.0f, 1.6f, 0, 4, false},    {0.3, 0.7, 0.75f, 2.8f, 36, 7, true},
      {0.3, 1.0, 0.5f, 4.0f, 90, 10, true},   {0.5, 1.0, 0.5f, 4.0f, 90, 10, true},
  };
  for (const Row& row : table) {
    app->RunFrame(row.frame);
    SCOPED_TRACE("clip time " + std::to_string(row.clipTime));
    EXPECT_NEAR(animator->time(), row.clipTime, 1e-6);
    EXPECT_NEAR(gauge->alpha, row.alpha, 1e-5f);
    EXPECT_NEAR(panel.localScale().y, row.scaleY, 1e-5f);
    // The x scale ends at 2 where y ends at 4, so x is half of y throughout.
    EXPECT_NEAR(panel.localScale().x, row.scaleY / 2, 1e-5f);
    EXPECT_NEAR(panel.localEulerAngles().z, row.turnZ, 1e-3f);
    EXPECT_NEAR(glow.localPosition().x, row.glowX, 1e-4f);
    EXPECT_NEAR(glow.localPosition().z, -row.glowX, 1e-4f);
    EXPECT_EQ(gauge->lit, row.lit);
  }
  EXPECT_FALSE(animator->isPlaying());
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 1.0);
  EXPECT_EQ(animator->currentState(), "Open");
}

// An event fires when a frame's step reaches or crosses its time, including time 0 and the clip's
// end. The JSON lists the events out of time order on purpose of neither frame nor result: firing
// follows their times.
TEST_F(AnimatorTest, AnEventRunsOnceAtItsTimeEvenAcrossABigFrame) {
  ASSERT_NE(Spawn(R"({ "defaultState": "Open", "states": { "Open": { "length": 1, "events": [
      { "time": 0.5, "call": "Ping" }, { "time": 0, "call": "Gauge.Add", "arg": 2 },
      { "time": 1, "call": "Say", "arg": "done" } ] } } })"),
            nullptr);
  // Steps of 0.125 are exact in binary, so the fourth frame lands on 0.5 precisely and not a
  // rounding error to either side.
  app->RunFrame(0.125);
  EXPECT_EQ(gauge->added, 2);  // the start of the pass
  app->RunFrame(0.125);
  app->RunFrame(0.125);
  EXPECT_EQ(gauge->pings, 0);
  app->RunFrame(0.125);
  EXPECT_EQ(gauge->pings, 1);  // exactly at 0.5
  app->RunFrame(0.125);
  EXPECT_EQ(gauge->pings, 1);
  EXPECT_EQ(gauge->added, 2);
  EXPECT_TRUE(gauge->said.empty());

  // A fresh pass fires all three events again, so added goes from 2 to 4 and pings from 1 to 2,
  // even though one frame covers the whole clip.
  animator->Play("Open");
  app->RunFrame(5.0);  // one frame over the whole clip and far past its end
  EXPECT_EQ(gauge->added, 4);
  EXPECT_EQ(gauge->pings, 2);
  EXPECT_EQ(gauge->said, std::vector<std::string>{"done"});
  // The state has finished, so further time fires nothing.
  app->RunFrame(5.0);
  EXPECT_EQ(gauge->pings, 2);
  EXPECT_EQ(gauge->said.size(), 1u);
}

// A long frame on a looping state has to run the events of each pass it crosses, not just those of
// the pass it ends in.
TEST_F(AnimatorTest, ALoopingStateRunsItsEventsOncePerLoop) {
  ASSERT_NE(Spawn(R"({ "defaultState": "Pulse", "states": { "Pulse": { "length": 1, "loop": true, "events": [
      { "time": 0.5, "call": "Ping" }, { "time": 0, "call": "Gauge.Add", "arg": 1 } ] } } })"),
            nullptr);
  for (int i = 0; i < 8; ++i) app->RunFrame(0.25);  // two full loops
  EXPECT_EQ(gauge->pings, 2);
  EXPECT_EQ(gauge->added, 3);  // 0, 1 and 2 seconds: the third pass has just begun
  EXPECT_NEAR(animator->time(), 0.0, 1e-9);
  // Goes from 2.0 to 5.25 seconds. Ping falls at 2.5, 3.5 and 4.5, taking 2 to 5; Add falls at 3,
  // 4 and 5, taking 3 to 6; 0.25 of a pass is left over.
  app->RunFrame(3.25);
  EXPECT_EQ(gauge->pings, 5);
  EXPECT_EQ(gauge->added, 6);
  EXPECT_NEAR(animator->normalizedTime(), 0.25, 1e-9);
  EXPECT_TRUE(animator->isPlaying());
}

TEST_F(AnimatorTest, AnEventCallsTheComponentItNamesOrTheFirstWithThatOperation) {
  GameObject* screen = Spawn(R"({ "defaultState": "Ring", "states": { "Ring": { "length": 1, "events": [
      { "time": 0.1, "call": "Ping" }, { "time": 0.2, "call": "Bell.Ping" }, { "time": 0.3, "call": "Ring" } ] } } })");
  ASSERT_NE(screen, nullptr);
  // Added after the state has begun playing, so 'Bell.Ping' must find its component later than
  // that.
  Bell* bell = screen->AddComponent<Bell>();
  app->RunFrame(0.25);
  EXPECT_EQ(gauge->pings, 1);  // Gauge comes before Bell on the object
  EXPECT_EQ(bell->rings, 1);
  // Passes 0.3, where 'Ring' matches no operation. A bare name like this gives a warning at play
  // time, whereas a name with a component type is already checked at load.
  app->RunFrame(0.1);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning,
                            "Animator on 'Screen(Clone)': state 'Ring', event 'Ring': no component of the object has that operation"));
}

TEST_F(AnimatorTest, PlayRestartsTheStateFromItsStart) {
  ASSERT_NE(Spawn(R"({ "defaultState": "Open", "states": { "Open": { "length": 1, "tracks": [
      { "property": "Gauge.alpha", "keys": [[0, 0], [1, 1]] } ], "events": [ { "time": 0.2, "call": "Ping" } ] } } })"),
            nullptr);
  app->RunFrame(0.6);
  EXPECT_NEAR(gauge->alpha, 0.6f, 1e-5f);
  EXPECT_EQ(gauge->pings, 1);
  // Play on the state already running is a restart and not a no-op: time and pose go back at once,
  // and the events are due again.
  animator->Play("Open");
  EXPECT_EQ(animator->time(), 0.0);
  EXPECT_FLOAT_EQ(gauge->alpha, 0.0f);  // shown at once
  EXPECT_TRUE(animator->isPlaying());
  app->RunFrame(0.3);
  EXPECT_NEAR(gauge->alpha, 0.3f, 1e-5f);
  EXPECT_EQ(gauge->pings, 2);  // the restarted pass passes 0.2 again
}

// A state started in mid-frame must not be charged for that frame, or its opening would be
// skipped.
TEST_F(AnimatorTest, AStateStartedDuringAFrameAdvancesFromTheNextOne) {
  // Made before the screen, so its Update runs before the animator's in the same frame.
  Cue* cue = app->scene().CreateObject("Director")->AddComponent<Cue>();
  ASSERT_NE(Spawn(R"({ "defaultState": "Open", "states": { "Open": { "length": 1 }, "Idle": { "length": 2 } } })"),
            nullptr);
  app->RunFrame(0.25);
  EXPECT_NEAR(animator->time(), 0.25, 1e-9);
  // Cue acts in the next frame, before the animator's own update. Idle then still reads 0 at the
  // end of that frame instead of 0.25, and takes its first step in the one after.
  cue->target = animator;
  cue->state = "Idle";
  app->RunFrame(0.25);
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_EQ(animator->time(), 0.0);
  app->RunFrame(0.25);
  EXPECT_NEAR(animator->time(), 0.25, 1e-9);
}

// Turning the object off and on discards the state that was playing and returns to defaultState at
// time 0, here from halfway through Close.
TEST_F(AnimatorTest, EnablingPlaysTheDefaultStateFromItsStart) {
  GameObject* screen = Spawn(R"({ "defaultState": "Open", "states": {
      "Open": { "length": 1 }, "Close": { "length": 1 } } })");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(animator->currentState(), "Open");
  EXPECT_TRUE(animator->isPlaying());
  app->RunFrame(0.5);
  animator->Play("Close");
  app->RunFrame(0.5);
  EXPECT_EQ(animator->currentState(), "Close");
  screen->SetActive(false);
  screen->SetActive(true);
  EXPECT_EQ(animator->currentState(), "Open");
  EXPECT_EQ(animator->time(), 0.0);
  animator->SetEnabled(false);
  app->RunFrame(0.5);
  EXPECT_EQ(animator->time(), 0.0);  // a disabled animator stands still
  animator->SetEnabled(true);
  app->RunFrame(0.5);
  EXPECT_NEAR(animator->time(), 0.5, 1e-9);
  // Buttons and other animators' events switch states by name.
  EXPECT_TRUE(FieldRegistry::Instance().Find("Animator")->Invoke(*animator, "Play", std::string("Close")));
  EXPECT_EQ(animator->currentState(), "Close");
}

// An active track switches at its keys: shown at 0.25, hidden at 0.5, shown again at 0.75. The
// animator sits on the root, so hiding the child does not stop the track that must show it again.
TEST_F(AnimatorTest, AnActiveTrackHidesAndShowsAChild) {
  ASSERT_NE(Spawn(R"({ "defaultState": "Blink", "states": { "Blink": { "length": 1, "tracks": [
      { "path": "Panel/Glow", "property": "active", "keys": [[0, true], [0.3, false], [0.7, true]] } ] } } })"),
            nullptr);
  GameObject& glow = animator->transform().Find("Panel/Glow")->gameObject();
  app->RunFrame(0.25);
  EXPECT_TRUE(glow.activeSelf());
  app->RunFrame(0.25);
  EXPECT_FALSE(glow.activeSelf());
  EXPECT_FALSE(glow.activeInHierarchy());
  EXPECT_TRUE(animator->transform().Find("Panel")->gameObject().activeSelf());
  app->RunFrame(0.25);
  EXPECT_TRUE(glow.activeSelf());
}

// The animator runs on unscaled time by default, so a time scale of 0 does not stop it; with
// unscaledTime off it stands still.
TEST_F(AnimatorTest, GameTimeStatesStopWhileTheGameIsPausedAndUnscaledOnesRunOn) {
  ASSERT_NE(Spawn(R"({ "defaultState": "Open", "states": { "Open": { "length": 2 } } })"), nullptr);
  EXPECT_TRUE(animator->unscaledTime);
  app->clock().SetTimeScale(0);
  app->RunFrame(0.25);
  EXPECT_NEAR(animator->time(), 0.25, 1e-9);
  animator->unscaledTime = false;
  app->RunFrame(0.25);
  EXPECT_NEAR(animator->time(), 0.25, 1e-9);
  app->clock().SetTimeScale(1);
  // Speed multiplies the step: 0.25 already played plus 0.25 * 2 gives 0.75.
  animator->speed = 2;
  app->RunFrame(0.25);
  EXPECT_NEAR(animator->time(), 0.75, 1e-9);
}

// The running state keeps its time and goes on playing. The warning lists the known states by
// name, Close before Open, although the JSON has them the other way round.
TEST_F(AnimatorTest, AnUnknownStateWarnsAndChangesNothing) {
  ASSERT_NE(Spawn(R"({ "defaultState": "Open", "states": { "Open": { "length": 1 }, "Close": { "length": 1 } } })"),
            nullptr);
  app->RunFrame(0.25);
  animator->Play("Vanish");
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Animator on 'Screen(Clone)': no state 'Vanish' (it has Close, Open)"));
  EXPECT_EQ(animator->currentState(), "Open");
  EXPECT_NEAR(animator->time(), 0.25, 1e-9);
  EXPECT_TRUE(animator->isPlaying());
}

// Each track is bound on its own, so the two that find no target log a warning and the third still
// runs. The warnings are there right after Spawn, with no frame run.
TEST_F(AnimatorTest, AMissingTrackTargetWarnsAndTheRestStillPlays) {
  ASSERT_NE(Spawn(R"({ "defaultState": "Open", "states": { "Open": { "length": 1, "tracks": [
      { "path": "Nowhere", "property": "scale", "keys": [[0, [2, 2, 2]]] },
      { "path": "Panel", "property": "Gauge.alpha", "keys": [[0, 0.5]] },
      { "property": "Gauge.alpha", "keys": [[0, 0.5]] } ] } } })"),
            nullptr);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning,
                            "Animator on 'Screen(Clone)': state 'Open', track 'Nowhere' scale: no object at 'Nowhere'"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'Screen(Clone)/Panel' has no Gauge"));
  // The third track has no "path", which means the animator's own object. Its single key holds 0.5
  // for the whole clip, against Gauge's initial 1.
  EXPECT_FLOAT_EQ(gauge->alpha, 0.5f);
}

// Reads, writes, reads and writes again, and compares the two written forms. No defaultState is
// given, as the states themselves are what matters here.
TEST_F(AnimatorTest, StatesWriteBackAsTheyWereRead) {
  ASSERT_NE(Spawn(R"({ "states": { "Open": { "length": 0.5, "loop": true, "tracks": [
      { "path": "Panel", "property": "scale", "keys": [[0, [1, 2, 3]], [0.5, [1, 1, 1]]] },
      { "path": "", "property": "Gauge.lit", "keys": [[0.25, true]] } ],
      "events": [ { "time": 0.5, "call": "Say", "arg": "x" }, { "time": 0.25, "call": "Gauge.Scale", "arg": 1.5 } ] } } })"),
            nullptr);
  const nlohmann::json written = FieldCodec<AnimatorStates>::Write(animator->states, FieldWriter());
  AnimatorStates again;
  FieldReader reader(nullptr, nullptr, nullptr);
  ASSERT_TRUE(FieldCodec<AnimatorStates>::Read(written, again, reader)) << reader.error();
  EXPECT_EQ(FieldCodec<AnimatorStates>::Write(again, FieldWriter()), written);
  const AnimationClip* open = again.Find("Open");
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->events.size(), 2u);
  EXPECT_EQ(open->events[0].call, "Gauge.Scale");  // kept in time order
  EXPECT_EQ(open->events[1].argument, OperationArgument(std::string("x")));
  // A track on a flag field is marked as stepping when read, since true and false cannot be
  // blended.
  EXPECT_TRUE(open->tracks[1].step);
}

// A clip error rejects the whole template at load, unlike a missing track target, which is just a
// warning at play time.
TEST_F(AnimatorTest, AMalformedClipFailsTheTemplateNamingTheField) {
  struct Case {
    std::string states;
    std::string reason;
  };
  // Each row pairs a "states" value with a piece of the expected message. The reason is searched
  // for as a substring, so a row may give just its telling part.
  const std::vector<Case> cases = {
      {R"([])", "expected an object of state name to clip, got []"},
      {R"({ "Open": { "loop": true } })", "state 'Open': missing \"length\""},
      {R"({ "Open": { "length": 0 } })", "state 'Open': \"length\" must be above 0, got 0"},
      {R"({ "Open": { "length": 1, "speed": 2 } })", "state 'Open': unknown member 'speed' (it has length, loop, tracks, events)"},
      {R"({ "Open": { "length": 1, "tracks": [ { "property": "colour", "keys": [[0, 1]] } ] } })",
       "state 'Open', track 0: unknown property 'colour'"},
      {R"({ "Open": { "length": 1, "tracks": [ { "property": "Glass.alpha", "keys": [[0, 1]] } ] } })",
       "state 'Open', track 0: no component type 'Glass' is registered"},
      {R"({ "Open": { "length": 1, "tracks": [ { "property": "Gauge.tint", "keys": [[0, 1]] } ] } })",
       "state 'Open', track 0: Gauge has no field 'tint' (it has alpha, notches, lit, label)"},
      {R"({ "Open": { "length": 1, "tracks": [ { "property": "Gauge.label", "keys": [[0, 1]] } ] } })",
       "field 'Gauge.label' is not a number or a flag"},
      {R"({ "Open": { "length": 1, "tracks": [ { "property": "scale", "keys": [[0, 1]] } ] } })",
       "state 'Open', track 0, key 0, value: expected [x, y, z], got 1"},
      {R"({ "Open": { "length": 1, "tracks": [ { "property": "active", "keys": [[0, 1]] } ] } })",
       "state 'Open', track 0, key 0, value: expected true or false, got 1"},
      {R"({ "Open": { "length": 1, "tracks": [ { "property": "Gauge.alpha", "keys": [[0.5, 1], [0.2, 0]] } ] } })",
       "state 'Open', track 0, key 1: keys must be in time order"},
      {R"({ "Open": { "length": 1, "tracks": [ { "property": "Gauge.alpha", "keys": [[1.5, 1]] } ] } })",
       "state 'Open', track 0, key 0, time: 1.5 is outside the clip (0..1)"},
      {R"({ "Open": { "length": 1, "tracks": [ { "property": "Gauge.alpha", "keys": [] } ] } })",
       "\"keys\" must be a non-empty array"},
      {R"({ "Open": { "length": 1, "events": [ { "time": 0.5 } ] } })", "state 'Open', event 0: missing \"call\""},
      {R"({ "Open": { "length": 1, "events": [ { "time": 0.5, "call": "Gauge.Vanish" } ] } })",
       "state 'Open', event 0: Gauge has no operation 'Vanish'"},
      {R"({ "Open": { "length": 1, "events": [ { "time": 0.5, "call": "Gauge.Add", "arg": "two" } ] } })",
       "state 'Open', event 0: 'Gauge.Add' takes an int, not a string"},
      {R"({ "Open": { "length": 1, "events": [ { "time": 0.5, "call": "Ping", "arg": [1] } ] } })",
       "state 'Open', event 0, arg: expected an integer, a number or a string, got [1]"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto loaded = ReadTemplateText(ScreenJson(R"({ "states": )" + c.states + " }"), "inline/screen", resolver, &error);
    EXPECT_EQ(loaded, nullptr) << c.states;
    // The prefix leads from the source name to the object, component and field, so the author of a
    // template can find the place.
    EXPECT_TRUE(error.starts_with("inline/screen: object 'Screen', component 'Animator', field 'states': ")) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// As a float 1.4 is about 1.39999998, slightly below the double 1.4 of the key, so a plain
// comparison of the two would put the key outside its own clip.
TEST_F(AnimatorTest, AKeyAtTheClipsOwnEndIsInsideIt) {
  // 1.4 is not exact in binary: the length is kept as a float, the key read as a double.
  std::string error;
  const auto loaded = ReadTemplateText(
      ScreenJson(R"({ "states": { "Open": { "length": 1.4, "tracks": [ { "property": "Gauge.alpha", "keys": [[0, 0], [1.4, 1]] } ] } } })"),
      "inline/screen", resolver, &error);
  EXPECT_NE(loaded, nullptr) << error;
}

}  // namespace

namespace {

// Joining a state part-way: the pose of the joined time shows at once, the events before it do
// not fire in that pass, and the pass wraps (looping) or holds (not looping) as ever.
TEST_F(AnimatorTest, AStateJoinedPartWayShowsThatPoseAndSkipsTheEventsBeforeIt) {
  ASSERT_NE(Spawn(R"({ "states": {
      "Pulse": { "length": 1, "loop": true,
                 "tracks": [{ "path": "", "property": "Gauge.alpha", "keys": [[0, 0], [1, 1]] }],
                 "events": [{ "time": 0.25, "call": "Ping" }, { "time": 0.75, "call": "Gauge.Add", "arg": 1 }] },
      "Open": { "length": 1,
                "tracks": [{ "path": "", "property": "Gauge.alpha", "keys": [[0, 0], [1, 0.5]] }] } } })"),
            nullptr);
  animator->PlayFrom("Pulse", 2.6);  // wraps into the pass: 0.6
  EXPECT_NEAR(animator->time(), 0.6, 1e-9);
  EXPECT_NEAR(gauge->alpha, 0.6f, 1e-5f);
  // Moves from 0.6 to 0.85 and crosses the Add at 0.75. The Ping at 0.25 lies before the joined
  // time and stays silent.
  app->RunFrame(0.25);
  EXPECT_NEAR(animator->time(), 0.85, 1e-9);
  EXPECT_EQ(gauge->added, 1);
  EXPECT_EQ(gauge->pings, 0) << "an event before the joined time fired";
  // Moves on to 1.35, which wraps to 0.35 and crosses the next pass's Ping at 0.25 but not its Add
  // at 0.75.
  app->RunFrame(0.5);
  EXPECT_EQ(gauge->pings, 1) << "the next pass runs its events";
  EXPECT_NEAR(animator->time(), 0.35, 1e-9);

  // Open does not loop, so 5 is held at its length of 1 and shows the last key, 0.5.
  animator->PlayFrom("Open", 5);  // held at its end
  EXPECT_NEAR(animator->time(), 1.0, 1e-9);
  EXPECT_NEAR(gauge->alpha, 0.5f, 1e-5f);
  // An unknown name leaves the current state in place, as with Play.
  animator->PlayFrom("Missing", 0.5);
  EXPECT_EQ(animator->currentState(), "Open");
}

}  // namespace
