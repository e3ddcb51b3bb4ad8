// The shipped content, headless: the real scene starts the game and reaches the menu with
// every screen and nothing to complain about; every screen template hands its component all
// the widgets it needs; the instruments, effects and material tables are whole; and a finger
// reaches every button of the screens it taps on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/headless/HeadlessApp.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/SceneFile.h"
#include "engine/asset/Template.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Animator.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRaycaster.h"
#include "game/board/LightBulb.h"
#include "game/board/ResourceManager.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/shop/BoardSkin.h"
#include "game/shop/PatternSkin.h"
#include "game/shop/SkinButton.h"
#include "game/shop/UIShop.h"
#include "game/shop/WireSkin.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIGameplayMove.h"
#include "game/ui/UIGetInstrument.h"
#include "game/ui/UILeave.h"
#include "game/ui/UILose.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIResult.h"
#include "game/ui/UIResultTime.h"
#include "game/ui/UISettings.h"
#include "tests/engine/TestApp.h"

namespace {

const std::filesystem::path kAssets = SJ_ASSETS;

// Gathers the text of the logged messages whose level is not Info. The fixtures clear the history
// in SetUp, so comparing the result with an empty list covers what the current test caused,
// including the making of its application.
std::vector<std::string> Complaints() {
  std::vector<std::string> found;
  for (const engine::LogMessage& message : engine::Log::History()) {
    if (message.level == engine::LogLevel::Info) continue;
    found.push_back(message.text);
  }
  return found;
}

// ---- the templates, read on their own ----

class ContentTemplates : public testing::Test {
 protected:
  // Types must be registered before a template is loaded or a type is looked up by name. The
  // parameterised suites inherit this function and ContentGame registers in its SetUp, so
  // registration happens several times in one process and has to tolerate that.
  static void SetUpTestSuite() {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
  }
  // The history is cleared before the application is made, so anything logged while it starts
  // still counts as a complaint.
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearHistory();
    app_ = testing_support::MakeApp("content-templates", kAssets);
    // A canvas whose copies stay asleep: nothing in them may reach for the managers.
    holder_ = app_->scene().CreateObject("Holder");
    // The canvas is added while the holder is still active; switching the holder off afterwards
    // makes every copy below it inactive in the hierarchy, even though the copy's own active flag
    // may be set.
    holder_->AddComponent<engine::Canvas>();
    holder_->SetActive(false);
  }
  // The application goes first, while echo is still off, so what it logs on its way out is not
  // printed. From here until the next SetUp holder_ points at an object that no longer exists.
  void TearDown() override {
    app_.reset();
    engine::Log::SetEcho(true);
  }

  // A copy of the template at `path` under the sleeping canvas; null (and a failure) when it
  // does not load.
  engine::GameObject* Copy(const std::string& path) {
    // A failed load is recorded by the EXPECT, which does not stop the test. The null return is
    // what tells the caller, so callers assert on the result before they use it.
    const std::shared_ptr<engine::Template> made = app_->assets().Load<engine::Template>(path);
    EXPECT_NE(made, nullptr) << path << " does not load: " << LastError();
    if (!made) return nullptr;
    return engine::Instantiate(*made, &holder_->transform(), &app_->scene());
  }

  // Gives the newest message whatever its level, or an empty text when nothing has been logged, so
  // it can be put into a failure message without checking first.
  static std::string LastError() {
    const auto& history = engine::Log::History();
    return history.empty() ? "" : history.back().text;
  }

  // Owns the scene and with it the holder and the copies; the raw pointers the tests hold are
  // valid only while this lives.
  std::unique_ptr<engine::HeadlessApp> app_;
  engine::GameObject* holder_ = nullptr;
};

// Every field of `component` as the registry writes it; a null is a widget it never got.
void ExpectEveryFieldSet(const engine::Component& component, const std::set<std::string>& mayStayEmpty,
                         const std::string& where) {
  // An ASSERT in a helper ends the helper, not the test that called it, so an unregistered type is
  // reported and the caller goes on to its next check.
  const engine::ComponentType* type = engine::FieldRegistry::Instance().TypeOf(component);
  ASSERT_NE(type, nullptr) << where;
  const engine::FieldWriter writer(&component.gameObject());
  for (const auto& field : type->fields()) {
    // Exemptions go by field name alone. A name listed for a screen is therefore skipped on all
    // the components checked with that list, whichever type declares it.
    if (mayStayEmpty.count(field->name())) continue;
    const nlohmann::json value = field->Write(component, writer);
    EXPECT_FALSE(value.is_null()) << where << ": " << type->name() << "." << field->name() << " is not set";
    if (!value.is_array()) continue;
    // Looks one level into an array and names the index that is null. An empty array passes here
    // because there is nothing to visit; required lengths are checked separately through SizeRule.
    for (std::size_t i = 0; i < value.size(); ++i) {
      EXPECT_FALSE(value[i].is_null()) << where << ": " << type->name() << "." << field->name() << "[" << i << "] is not set";
    }
  }
}

// Measures the array through its written form, so no access to the component's C++ members is
// needed. An unregistered type, an unknown field and a value that is not an array all give 0,
// which a rule asking for a positive length then reports as a failure.
std::size_t ArraySize(const engine::Component& component, const std::string& field) {
  const engine::ComponentType* type = engine::FieldRegistry::Instance().TypeOf(component);
  const engine::FieldBase* found = type ? type->FindField(field) : nullptr;
  if (!found) return 0;
  const nlohmann::json value = found->Write(component, engine::FieldWriter(&component.gameObject()));
  return value.is_array() ? value.size() : 0;
}

// Searches the root and everything below it, inactive objects included, with an explicit stack.
// Registered types are compared for identity, so a component registered under a different type
// does not match. An unknown type name gives an empty list, the same as a type that is not
// present.
std::vector<engine::Component*> ComponentsNamed(engine::GameObject& root, const std::string& typeName) {
  std::vector<engine::Component*> found;
  const engine::ComponentType* type = engine::FieldRegistry::Instance().Find(typeName);
  if (!type) return found;
  std::vector<engine::GameObject*> pending{&root};
  while (!pending.empty()) {
    engine::GameObject* at = pending.back();
    pending.pop_back();
    for (const auto& component : at->components()) {
      if (engine::FieldRegistry::Instance().TypeOf(*component) == type) found.push_back(component.get());
    }
    for (engine::Transform* child : at->transform().children()) pending.push_back(&child->gameObject());
  }
  return found;
}

// An array field's length: exactly `size` when the code walks a fixed number of entries (the
// six coin icons), at least `size` when it indexes into a table of pictures.
struct SizeRule {
  // The registered field name. A component of the screen that has no such field is passed over,
  // which lets one list of rules serve a screen with several component types.
  std::string field;
  std::size_t size;
  // Rules demand an exact length unless told otherwise: {"getCoin", 6} accepts just 6, while
  // {"skinSpr", 3, false} accepts 3, 4 or more.
  bool exact = true;
};

// Every animator below `root` finds what its states move and whom its events call, so no
// state ever plays with a track or a call that goes nowhere.
void ExpectAnimatorsBind(engine::GameObject& root, const std::string& where) {
  const engine::FieldRegistry& registry = engine::FieldRegistry::Instance();
  for (engine::Component* found : ComponentsNamed(root, "Animator")) {
    // The cast relies on ComponentsNamed having matched the type registered as "Animator".
    const auto* animator = static_cast<const engine::Animator*>(found);
    const std::string at = where + "/" + animator->gameObject().path();
    // An empty default state is accepted; a state that is named must exist among the animator's
    // own clips.
    if (!animator->defaultState.empty()) {
      EXPECT_NE(animator->states.Find(animator->defaultState), nullptr) << at << ": no state " << animator->defaultState;
    }
    for (const engine::AnimationClip& clip : animator->states.clips) {
      for (const engine::AnimationTrack& track : clip.tracks) {
        // Track paths are resolved from the animator's own transform, so renaming or moving a
        // child in a template breaks them without touching the clip. This lookup turns that into a
        // failure naming the state and the path.
        const engine::Transform* target = animator->transform().Find(track.path);
        EXPECT_NE(target, nullptr) << at << ": state " << clip.name << " moves '" << track.path << "', which is not there";
        // Tracks of the other kinds need no more than their target object. A Field track also
        // names a component type, which must be registered and present on that target.
        if (!target || track.kind != engine::TrackProperty::Field) continue;
        const engine::ComponentType* type = registry.Find(track.component);
        EXPECT_TRUE(type && type->FindOn(target->gameObject())) << at << ": '" << track.path << "' has no " << track.component;
      }
      for (const engine::AnimationEvent& event : clip.events) {
        // An event counts as answered when at least one component on the animator's own object has
        // an operation of that name; components on its children are not asked. A call with a dot
        // in it is accepted without this lookup.
        bool answered = false;
        for (const auto& component : animator->gameObject().components()) {
          const engine::ComponentType* type = registry.TypeOf(*component);
          answered = answered || (type && type->FindOperation(event.call));
        }
        EXPECT_TRUE(answered || event.call.find('.') != std::string::npos)
            << at << ": state " << clip.name << " calls " << event.call << ", which nothing on it answers";
      }
    }
  }
}

// One row of the screen table: what to copy and what the copy must contain. The name serves both
// as the end of the template path and as the test's name suffix, so it has to be unique and valid
// in a gtest name.
struct ScreenCase {
  std::string name;                         // under Prefabs/UI/
  std::vector<std::string> components;      // each one found in the copy and checked
  std::set<std::string> mayStayEmpty;       // optional widgets this screen goes without
  std::vector<SizeRule> sizes;
  std::string openState;                    // the state played when the screen is shown
  std::vector<std::pair<std::string, std::string>> events;  // state, call the screen relies on
};

// gtest finds this by argument-dependent lookup and prints the screen's name for a parameter;
// without it a failure would show the struct's raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

// Rows that share a component type can differ in what may stay empty. Gameplay and
// GameplayTimeTrial both carry UIGameplay: the first goes without timer, board, increaseTime and
// increaseBoard, the second without levelText. A field missing from a row's exemptions must be
// set.
const std::vector<ScreenCase> kScreens = {
    {"Loading", {"UILoading"}, {}, {}, "Idle", {}},
    {"Menu", {"UIMenu"}, {}, {{"progressionBar", 6}, {"currentStageBar", 6}, {"progressionBarSpr", 2}, {"instrumentSpr", 4, false}},
     "Open", {}},
    {"MenuCreative", {"UIMenu"}, {}, {{"progressionBar", 6}, {"currentStageBar", 6}, {"progressionBarSpr", 2}, {"instrumentSpr", 4, false}},
     "Open", {}},
    {"Gameplay", {"UIGameplay"}, {"timer", "board", "increaseTime", "increaseBoard"}, {}, "Open", {}},
    {"GameplayCreative", {"UIGameplayMove"}, {}, {}, "Open", {}},
    {"GameplayTimeTrial", {"UIGameplay"}, {"levelText"}, {}, "Open", {}},
    {"Tutorial", {"UITutorial"}, {}, {}, "Open", {{"Close", "SetActiveFalse"}}},
    {"Shop",
     {"UIShop", "PatternSkin", "WireSkin", "BoardSkin", "SkinButton"},
     {"lockedSkin", "lockedSkinButton", "skinButton", "skinBtn", "skinImg"},
     {{"tabSpr", 3}, {"skinSpr", 3, false}, {"getCoin", 6}},
     "Open",
     {}},
    {"Settings", {"UISettings"}, {}, {{"toggleData", 2}}, "Open", {{"Close", "DisableUI"}}},
    {"Result", {"UIResult"}, {}, {{"watchAds", 2}, {"getCoin", 6}, {"instrumentImg", 2}, {"instrumentBG", 4, false}, {"instrumentFill", 4, false}},
     "Open", {{"Open", "GetNewInstrument"}}},
    {"ResultTime", {"UIResultTime"}, {}, {{"watchAds", 2}, {"getCoin", 6}}, "Open", {}},
    {"Lose", {"UILose"}, {}, {{"getCoin", 6}, {"instrumentImg", 2}, {"instrumentBG", 7, false}, {"instrumentFill", 7, false}}, "Open", {}},
    {"GetInstrument", {"UIGetInstrument"}, {}, {{"instrumentFill", 4, false}}, "Open",
     {{"Close", "NextInstrument"}, {"Close", "CloseInstrument"}}},
    {"Leave", {"UILeave"}, {}, {}, "Open", {}},
    {"Transition", {"UITransition"}, {}, {}, "", {}},
    {"Raycast", {}, {}, {}, "", {}},
};

// Inherits the fixture's SetUp, so each screen gets its own application and cleared log, and a
// complaint can be put down to the screen being tested.
class ScreenTemplates : public ContentTemplates, public testing::WithParamInterface<ScreenCase> {};

// Checks one screen from the outside in: its layout, the fields and array lengths of the listed
// components, the bindings of its animators, the states and calls it relies on, and last the log.
TEST_P(ScreenTemplates, HandTheirComponentEveryWidgetItNeeds) {
  const ScreenCase& screen = GetParam();
  engine::GameObject* copy = Copy("Prefabs/UI/" + screen.name);
  ASSERT_NE(copy, nullptr);
  // Every screen is laid out on the whole reference canvas.
  const engine::RectTransform* layout = copy->GetComponent<engine::RectTransform>();
  ASSERT_NE(layout, nullptr) << screen.name;
  // Anchors at (0, 0) and (1, 1) tie the root to opposite corners of its parent, so the screen
  // stretches with it.
  EXPECT_EQ(layout->anchorMin, engine::Vec2(0, 0)) << screen.name;
  EXPECT_EQ(layout->anchorMax, engine::Vec2(1, 1)) << screen.name;

  for (const std::string& typeName : screen.components) {
    // Several components of one type may turn up, and all of them are checked. Finding none is a
    // failure here, since the loop below would then pass without having looked at anything.
    const std::vector<engine::Component*> found = ComponentsNamed(*copy, typeName);
    EXPECT_FALSE(found.empty()) << screen.name << " has no " << typeName;
    for (const engine::Component* component : found) {
      ExpectEveryFieldSet(*component, screen.mayStayEmpty, screen.name + "/" + component->gameObject().path());
      for (const SizeRule& rule : screen.sizes) {
        const engine::ComponentType* type = engine::FieldRegistry::Instance().TypeOf(*component);
        // The type is not null at this point, because ComponentsNamed returns just those
        // components whose registered type it has matched.
        if (!type->FindField(rule.field)) continue;
        const std::size_t size = ArraySize(*component, rule.field);
        if (rule.exact) {
          EXPECT_EQ(size, rule.size) << screen.name << ": " << type->name() << "." << rule.field;
        } else {
          EXPECT_GE(size, rule.size) << screen.name << ": " << type->name() << "." << rule.field;
        }
      }
    }
  }

  ExpectAnimatorsBind(*copy, screen.name);
  // The screen's own animator: its opening state is played when it is shown, "Close" before
  // it goes, with the calls the screen waits for.
  const engine::Animator* animator = copy->GetComponent<engine::Animator>();
  // Transition and Raycast have an empty openState and skip this block. The other screens need an
  // animator that starts in the named state and also has a "Close" state, including Loading, whose
  // opening state is "Idle".
  if (!screen.openState.empty()) {
    ASSERT_NE(animator, nullptr) << screen.name;
    EXPECT_EQ(animator->defaultState, screen.openState) << screen.name;
    EXPECT_NE(animator->states.Find(screen.openState), nullptr) << screen.name;
    EXPECT_NE(animator->states.Find("Close"), nullptr) << screen.name;
  }
  for (const auto& expected : screen.events) {
    const std::string& state = expected.first;
    const std::string& call = expected.second;
    // A missing animator becomes a missing clip, so the assertion below covers both. For a screen
    // without expected events the loop does not run and no animator is demanded.
    const engine::AnimationClip* clip = animator ? animator->states.Find(state) : nullptr;
    ASSERT_NE(clip, nullptr) << screen.name << " has no state " << state;
    // Looks for the exact call name among the state's events. Further events on the same state do
    // not matter, and neither does the time at which the call comes.
    const bool calls = std::any_of(clip->events.begin(), clip->events.end(),
                                   [&call](const engine::AnimationEvent& event) { return event.call == call; });
    EXPECT_TRUE(calls) << screen.name << ": state " << state << " does not call " << call;
  }
  // Comes last so that it covers whatever the load, the copying and the checks above have logged.
  EXPECT_EQ(Complaints(), std::vector<std::string>{}) << screen.name;
}

// The lambda puts the screen's name at the end of the test name, as in
// AllSixteen/ScreenTemplates.HandTheirComponentEveryWidgetItNeeds/Menu, so a single screen can be
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(AllSixteen, ScreenTemplates, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<ScreenCase>& each) { return each.param.name; });

// The progress label tells of the instrument display: it lies inside it, so whatever hides the
// display (past the last instrument, a loss at the first level) hides the label too, and it
// sits just under the picture, clear of it.
TEST_F(ContentTemplates, TheProgressLabelLiesInsideTheInstrumentDisplayUnderThePicture) {
  // UIResult and UILose are separate types, so each case brings a function that picks its label
  // and picture; the checks in the loop are then the same for both.
  struct Case {
    std::string screen;
    std::function<std::pair<engine::Text*, engine::Image*>(engine::GameObject&)> parts;
  };
  const std::vector<Case> cases = {
      {"Result",
       [](engine::GameObject& copy) {
         auto* screen = copy.GetComponent<UIResult>();
         return std::pair{screen->percent.get(), screen->instrumentImg[0].get()};
       }},
      {"Lose",
       [](engine::GameObject& copy) {
         auto* screen = copy.GetComponent<UILose>();
         return std::pair{screen->percent.get(), screen->instrumentImg[0].get()};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    engine::GameObject* copy = Copy("Prefabs/UI/" + c.screen);
    ASSERT_NE(copy, nullptr);
    const auto [label, picture] = c.parts(*copy);
    ASSERT_TRUE(label && picture);
    // Being inside the picture's object is what ties their visibility together: an object is not
    // active in the hierarchy when one of its parents is switched off.
    EXPECT_TRUE(label->transform().IsChildOf(picture->transform()))
        << label->gameObject().path() << " is not inside " << picture->gameObject().path();
    // Screen y grows downwards here. With a picture at y 400 and 300 high, its lower edge is 700;
    // a label 60 high must then start at 700 or more, to be clear of it, and below 760, to be
    // close.
    const engine::Rect labelRect = engine::RectTransform::ScreenRectOf(label->gameObject());
    const engine::Rect pictureRect = engine::RectTransform::ScreenRectOf(picture->gameObject());
    EXPECT_GE(labelRect.y, pictureRect.y + pictureRect.height) << "the label is under the picture";
    EXPECT_LT(labelRect.y, pictureRect.y + pictureRect.height + labelRect.height) << "and close to it";
    // Compares the middles, so the label and the picture may differ in width; they may be up to
    // one unit out of line.
    EXPECT_NEAR(labelRect.x + labelRect.width / 2, pictureRect.x + pictureRect.width / 2, 1.0f) << "and centred on it";
  }
}

// ---- instruments, effects and tables ----

struct InstrumentCase {
  // Ends the template path as well as the test name, so it must match the content's spelling
  // exactly.
  std::string name;
  // The value the template's LightBulb must carry, which catches a template copied from another
  // instrument with its type left as it was.
  INSTRUMENT kind;
};

void PrintTo(const InstrumentCase& c, std::ostream* out) { *out << c.name; }

class InstrumentTemplates : public ContentTemplates, public testing::WithParamInterface<InstrumentCase> {};

// Checks the template at rest, without running it: the bulb's fields, effects that stay quiet at
// first, the material, and a looping Play state paired with a Normal state that covers the same
// properties.
TEST_P(InstrumentTemplates, AreWholeWithTheirLivelyLoopAndRestingPose) {
  const InstrumentCase& instrument = GetParam();
  engine::GameObject* copy = Copy("Prefabs/Instruments/" + instrument.name);
  ASSERT_NE(copy, nullptr);
  const LightBulb* bulb = copy->GetComponent<LightBulb>();
  ASSERT_NE(bulb, nullptr) << instrument.name;
  EXPECT_EQ(bulb->instrumentType, instrument.kind) << instrument.name;
  // The empty exemption list means that no registered field of the bulb may be null.
  ExpectEveryFieldSet(*bulb, {}, instrument.name);
  EXPECT_FALSE(bulb->lightEffect.empty()) << instrument.name;
  // A null entry is stepped over here instead of being dereferenced.
  for (const auto& effect : bulb->lightEffect) {
    // Light effects emit only once the set connects.
    if (effect) {
      EXPECT_FALSE(effect->playOnAwake) << instrument.name;
    }
  }
  // The pointers are asserted rather than expected, because the lines after them go through them
  // and a null would end the whole test program.
  ASSERT_NE(bulb->particleSmoke.get(), nullptr);
  EXPECT_FALSE(bulb->particleSmoke->activeSelf()) << instrument.name << ": the smoke shows before the set connects";
  ASSERT_NE(bulb->skinnedMeshRenderer.get(), nullptr);
  ASSERT_FALSE(bulb->skinnedMeshRenderer->materials().empty());
  EXPECT_EQ(bulb->skinnedMeshRenderer->materials()[0].table->path(), "Materials/Instrument") << instrument.name;

  const engine::Animator* animator = bulb->anim.get();
  ASSERT_NE(animator, nullptr);
  const engine::AnimationClip* play = animator->states.Find("Play");
  const engine::AnimationClip* normal = animator->states.Find("Normal");
  ASSERT_NE(play, nullptr) << instrument.name;
  ASSERT_NE(normal, nullptr) << instrument.name;
  EXPECT_TRUE(play->loop) << instrument.name;
  EXPECT_FALSE(normal->loop) << instrument.name;
  EXPECT_FALSE(play->tracks.empty()) << instrument.name;
  // Everything the loop moves is put back by the resting pose.
  for (const engine::AnimationTrack& moved : play->tracks) {
    // Compares path and property, not the values. A Normal track that exists but returns to the
    // wrong value passes this check and is caught by the test that plays both states.
    const bool restored = std::any_of(normal->tracks.begin(), normal->tracks.end(), [&moved](const engine::AnimationTrack& t) {
      return t.path == moved.path && t.property == moved.property;
    });
    EXPECT_TRUE(restored) << instrument.name << ": Normal leaves " << moved.path << " " << moved.property << " as Play left it";
  }
  EXPECT_FALSE(animator->unscaledTime) << instrument.name << ": it must freeze with the game";
  ExpectAnimatorsBind(*copy, instrument.name);
  EXPECT_EQ(Complaints(), std::vector<std::string>{}) << instrument.name;
}

// A pose: where every transform below the instrument stands.
std::vector<std::pair<engine::Vec3, engine::Vec3>> PoseOf(engine::GameObject& root) {
  // Adds two pairs for each object: position with scale, then Euler angles with a vector whose x
  // is 1 when the object's own active flag is set and 0 when not. An instrument of five objects
  // gives ten pairs. The walk order depends on the hierarchy alone, so two poses of one instrument
  // line up by index.
  std::vector<std::pair<engine::Vec3, engine::Vec3>> pose;
  std::vector<engine::GameObject*> pending{&root};
  while (!pending.empty()) {
    engine::GameObject* at = pending.back();
    pending.pop_back();
    pose.emplace_back(at->transform().localPosition(), at->transform().localScale());
    pose.emplace_back(at->transform().localEulerAngles(), engine::Vec3{at->activeSelf() ? 1.0f : 0.0f, 0, 0});
    for (engine::Transform* child : at->transform().children()) pending.push_back(&child->gameObject());
  }
  return pose;
}

// A different number of entries means objects were added or removed, which counts as a different
// pose. Otherwise each vector may be up to 0.001 away from its partner, so a changed active flag,
// a distance of 1, is always noticed. Angles are compared as plain numbers, so 0 and 360 degrees
// would differ.
bool SamePose(const std::vector<std::pair<engine::Vec3, engine::Vec3>>& a,
              const std::vector<std::pair<engine::Vec3, engine::Vec3>>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (glm::length(a[i].first - b[i].first) > 1e-3f || glm::length(a[i].second - b[i].second) > 1e-3f) return false;
  }
  return true;
}

// Plays the two states for real and compares poses, which proves the values in the tracks and not
// just their presence.
TEST_P(InstrumentTemplates, PlayComesAliveAndNormalPutsItBackAtRest) {
  const InstrumentCase& instrument = GetParam();
  const std::shared_ptr<engine::Template> made = app_->assets().Load<engine::Template>("Prefabs/Instruments/" + instrument.name);
  ASSERT_NE(made, nullptr);
  // Placed at the scene's root and not under the sleeping holder: the animator has to run, and it
  // would not be active below an inactive parent.
  engine::GameObject* live = engine::Instantiate(*made, nullptr, &app_->scene());
  ASSERT_NE(live, nullptr);
  engine::Animator* animator = live->GetComponent<LightBulb>()->anim.get();
  ASSERT_NE(animator, nullptr);
  // One frame passes before the resting pose is taken, so that anything done on waking is part of
  // the reference and is not mistaken for movement later.
  app_->AdvanceFrame();
  const auto rest = PoseOf(*live);
  animator->Play("Play");
  // The moving pose is sampled once, 0.37 s into the loop. A loop that stands exactly in its
  // resting pose at that moment would fail, even if it moves in between.
  app_->AdvanceSeconds(0.37);
  EXPECT_FALSE(SamePose(PoseOf(*live), rest)) << instrument.name << " stands still while it plays";
  animator->Play("Normal");
  // Normal has 0.4 s to bring everything back within the tolerance; a resting state that takes
  // longer fails the comparison below.
  app_->AdvanceSeconds(0.4);
  EXPECT_TRUE(SamePose(PoseOf(*live), rest)) << instrument.name << " does not come back to rest";
  EXPECT_EQ(Complaints(), std::vector<std::string>{}) << instrument.name;
}

// Both parameterised tests run for each of the eight instruments, sixteen tests in all, each with
// its own application.
INSTANTIATE_TEST_SUITE_P(AllEight, InstrumentTemplates,
                         testing::Values(InstrumentCase{"Fan", INSTRUMENT::FAN}, InstrumentCase{"Lamp", INSTRUMENT::LAMP},
                                         InstrumentCase{"Washing", INSTRUMENT::WASHING},
                                         InstrumentCase{"Toaster", INSTRUMENT::TOASTER},
                                         InstrumentCase{"Blender", INSTRUMENT::BLENDER},
                                         InstrumentCase{"Maracas", INSTRUMENT::MARACAS},
                                         InstrumentCase{"Tambourine", INSTRUMENT::TAMBOURINE},
                                         // The level controller asks for lower-case camel names.
                                         InstrumentCase{"trangle", INSTRUMENT::TRANGLE}),
                         [](const testing::TestParamInfo<InstrumentCase>& each) { return each.param.name; });

// Guards the effects against outliving their removal: a particle still alive when the object goes
// would vanish in mid-flight.
TEST_F(ContentTemplates, PlugEffectsAreShortBurstsGoneBeforeTheyAreRemoved) {
  for (const std::string name : {"Plug", "Unplug"}) {
    engine::GameObject* copy = Copy("Prefabs/VFX/" + name);
    ASSERT_NE(copy, nullptr);
    // Collects the nested systems too, since an effect may be built from several, and each must
    // meet the limits by itself.
    const std::vector<engine::Component*> systems = ComponentsNamed(*copy, "ParticleSystem");
    ASSERT_FALSE(systems.empty()) << name;
    for (const engine::Component* component : systems) {
      const auto* system = static_cast<const engine::ParticleSystem*>(component);
      // The opposite of the instruments' light effects: a plug effect has to start by itself as
      // soon as it is placed.
      EXPECT_TRUE(system->playOnAwake) << name;
      EXPECT_GT(system->burstCount, 0) << name;
      EXPECT_EQ(system->rate, 0) << name << ": a burst, not a stream";
      // The particle manager removes the effect 1.2 s after placing it.
      EXPECT_LT(system->lifetime, 1.2f) << name;
    }
  }
}

// Checks table lengths first, then the properties of the entries. The lengths follow from the
// colours: eight and the colourless entry 0 make 9, and three skins of eight with one such entry
// make 1 + 3 * 8 = 25.
TEST_F(ContentTemplates, TheResourceTablesHoldAMaterialForEveryColourAndSkin) {
  engine::GameObject* copy = Copy("Prefabs/Managers/Resources");
  ASSERT_NE(copy, nullptr);
  const ResourceManager* tables = copy->GetComponent<ResourceManager>();
  ASSERT_NE(tables, nullptr);
  ExpectEveryFieldSet(*tables, {}, "Resources");
  EXPECT_EQ(tables->backgroundColor.size(), 9u);
  for (const std::string field : {"socketMaterial", "plugMaterial", "instrumentMaterial"}) {
    EXPECT_EQ(ArraySize(*tables, field), 9u) << field;
  }
  // Three wire skins of eight colours, and the colourless entry 0.
  EXPECT_EQ(ArraySize(*tables, "ropeMaterial"), 25u);
  EXPECT_EQ(ArraySize(*tables, "ropeNoShadowMaterial"), 25u);
  EXPECT_EQ(ArraySize(*tables, "instrumentPadMaterial"), 6u);
  // One index walks both rope tables, so they have to be equally long and entry i of one belongs
  // to entry i of the other: the first must cast no shadow, the second must cast one.
  for (std::size_t i = 0; i < tables->ropeNoShadowMaterial.size(); ++i) {
    ASSERT_TRUE(tables->ropeNoShadowMaterial[i]) << i;
    EXPECT_FALSE(tables->ropeNoShadowMaterial[i]->castsShadow) << i;
    ASSERT_TRUE(tables->ropeMaterial[i]) << i;
    EXPECT_TRUE(tables->ropeMaterial[i]->castsShadow) << i;
  }
  // One colour per plug colour: no two colours of a table look alike.
  for (const auto* table : {&tables->plugMaterial, &tables->socketMaterial, &tables->instrumentMaterial}) {
    // Gathers the distinct red, green and blue triples; alpha is left out. If two of nine
    // materials share a colour the set holds 8 entries and the comparison with 9 fails. Entry 0
    // takes part, so it must differ from the eight colours as well.
    std::set<std::vector<float>> seen;
    for (const engine::MaterialRef& material : *table) {
      ASSERT_TRUE(material);
      seen.insert({material->color.r, material->color.g, material->color.b});
    }
    EXPECT_EQ(seen.size(), table->size());
  }
}

// The colour-blind aid holds in the shipped tables: the eight plug colours stay apart to a
// normal eye and under full protanopia, deuteranopia and tritanopia (Machado, Oliveira and
// Fernandes' 2009 simulation at severity 1, CIE 1976 colour difference in L*a*b*), and each
// colour has an emblem of its own.
namespace palette {

using Rgb = std::array<double, 3>;

// Decodes one sRGB channel from 0 to 1 into linear light: a straight line near black and a power
// curve above it. For example, 0.5 becomes about 0.214.
double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// A material's colour reaches the screen as written ("#3FA4FF" is 0x3F / 255, ...), so it is
// taken as an sRGB display colour; the simulation works on its linear light.
Rgb Simulate(const Rgb& srgb, const double (*m)[3]) {
  // The matrices apply to linear light, so decoding comes first. A null matrix stands for the
  // normal eye and returns the decoded colour unchanged.
  const Rgb linear = {ToLinear(srgb[0]), ToLinear(srgb[1]), ToLinear(srgb[2])};
  if (!m) return linear;
  Rgb out{};
  // Multiplies row by column and clamps, because the matrices have negative entries and some above
  // 1. Pure blue (0, 0, 1) under protanopia gives about (-0.205, 0.099, 1.052), which becomes (0,
  // 0.099, 1).
  for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * linear[0] + m[i][1] * linear[1] + m[i][2] * linear[2], 0.0, 1.0);
  return out;
}

// Goes from linear RGB to XYZ, divides by the D65 white point and then forms L*, a* and b*. White
// comes out near (100, 0, 0), so distances between results are on the usual 0 to 100 lightness
// scale.
Rgb Lab(const Rgb& linear) {
  const double x = (0.4124 * linear[0] + 0.3576 * linear[1] + 0.1805 * linear[2]) / 0.95047;
  const double y = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
  const double z = (0.0193 * linear[0] + 0.1192 * linear[1] + 0.9505 * linear[2]) / 1.08883;
  // The cube root is replaced by a straight line close to black, where its slope would grow
  // without limit. At t = 0 the line gives 16 / 116, which makes L* exactly 0 for black, up to
  // rounding.
  const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// In this and the two matrices below, each row adds up to 1 within rounding, so greys and white
// keep their colour under the simulation. Replacing a row with one that does not would tint them.
constexpr double kProtanopia[3][3] = {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
                                      {-0.003882, -0.048116, 1.051998}};
constexpr double kDeuteranopia[3][3] = {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
                                        {-0.011820, 0.042940, 0.968881}};
constexpr double kTritanopia[3][3] = {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602},
                                      {0.004733, 0.691367, 0.303900}};

}  // namespace palette

// Compares the plug colours pair by pair as four kinds of eye see them, then does the same for the
// emblems, which have to tell the colours apart without any hue.
TEST_F(ContentTemplates, ThePlugColoursStayApartForColourBlindEyesAndEachHasItsOwnMark) {
  engine::GameObject* copy = Copy("Prefabs/Managers/Resources");
  ASSERT_NE(copy, nullptr);
  const ResourceManager& tables = *copy->GetComponent<ResourceManager>();
  // The loops below index 1 to 8 directly, so a shorter table has to stop the test here.
  ASSERT_EQ(tables.plugMaterial.size(), 9u);
  struct Eye {
    const char* name;
    const double (*matrix)[3];
  };
  const Eye eyes[] = {{"normal", nullptr},
                      {"protanopia", palette::kProtanopia},
                      {"deuteranopia", palette::kDeuteranopia},
                      {"tritanopia", palette::kTritanopia}};
  for (const Eye& eye : eyes) {
    // Starts at 1 to leave out the colourless entry, and b starts after a so that a pair is
    // compared once. Eight colours make 8 * 7 / 2 = 28 pairs, or 112 comparisons over the four
    // eyes.
    for (std::size_t a = 1; a < 9; ++a) {
      for (std::size_t b = a + 1; b < 9; ++b) {
        const glm::vec4 ca = tables.plugMaterial[a]->color, cb = tables.plugMaterial[b]->color;
        const palette::Rgb la = palette::Lab(palette::Simulate({ca.r, ca.g, ca.b}, eye.matrix));
        const palette::Rgb lb = palette::Lab(palette::Simulate({cb.r, cb.g, cb.b}, eye.matrix));
        // The CIE 1976 difference is the straight-line distance in L*a*b*. Two colours 12 apart in
        // L* and 16 apart in a* are sqrt(144 + 256) = 20 apart, right at the limit.
        const double difference = std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
        // 20 is an unmistakable difference between two small plugs side by side.
        EXPECT_GE(difference, 20.0) << eye.name << ": " << tables.plugMaterial[a]->name << " and "
                                    << tables.plugMaterial[b]->name;
      }
    }
  }
  ASSERT_EQ(tables.colorMark.size(), 9u);
  ASSERT_EQ(tables.markMaterial.size(), 9u);
  for (std::size_t a = 1; a < 9; ++a) {
    // An emblem must build into something that is not empty, or its plug would carry no mark. The
    // inner loop then compares it with the later ones, so two colours sharing an emblem are
    // reported by their indices.
    EXPECT_FALSE(tables.colorMark[a].Build().empty()) << a;
    for (std::size_t b = a + 1; b < 9; ++b) EXPECT_FALSE(tables.colorMark[a] == tables.colorMark[b]) << a << " " << b;
  }
}

// ---- the game from its real scene ----

class ContentGame : public testing::Test {
 protected:
  // The managers are asked for at each use and not kept, because every test builds its own
  // application and a pointer from an earlier one would be dangling.
  static UIManager* ui() { return UIManager::Instance(); }
  static GameManager* gm() { return GameManager::Instance(); }

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearHistory();
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::AppConfig config;
    // The test's own name is part of the folder name, so tests do not read each other's saved
    // progress and each begins as a new player.
    config.dataDir = testing_support::FreshFolder("content-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    config.assetRoot = kAssets;
    // A fixed seed makes the game's random choices repeat from run to run, so a failure can be
    // reproduced.
    config.seeded = true;
    config.seed = 11;
    app = std::make_unique<engine::HeadlessApp>(config);
    std::string error;
    // The scene is loaded into the application's own scene, so the application must exist first.
    // When this assertion fails gtest skips the test body but still calls TearDown.
    ASSERT_TRUE(engine::LoadSceneFile(kAssets / "Scenes" / "Main.scene.json", app->scene(), app->assets().Resolver(), &error))
        << error;
  }
  void TearDown() override {
    // The pointer is checked because TearDown also runs after a SetUp that failed early. Quit
    // comes before the reset, so the game gets its normal ending while the application is still
    // whole.
    if (app) app->Quit();
    app.reset();
    engine::Log::SetEcho(true);
  }

  // The current state alone is not enough: it must also be true that the first switch is done and
  // that the raycast screen is not shown, or a tap could come while the change is still going on.
  bool Settled(UISTATE state) const {
    return ui() && ui()->FirstSwitchDone() && ui()->currState == state && !ui()->RaycastShown();
  }
  // Lets frames pass until the screen has settled and reports whether it did within the limit. The
  // 30 s default serves the start of the game; Show allows 5 s for a switch.
  bool UntilState(UISTATE state, double seconds = 30) {
    return app->AdvanceUntil([this, state] { return Settled(state); }, seconds);
  }
  // Switches the screens as the game does and lets the opening animations run out.
  void Show(UISTATE state) {
    ui()->UIState(state, 0);
    // A failure here leaves Show but not the test, so the checks that follow may fail as well; the
    // first message names the state that was not reached.
    ASSERT_TRUE(UntilState(state, 5)) << "state " << static_cast<int>(state);
    app->AdvanceSeconds(0.6);
  }

  // The topmost raycast target at the centre of `widget`'s rect must be the widget itself.
  void ExpectReachable(const engine::Component* widget, const std::string& what) {
    // A null widget ends just this helper, with its description in the message, and the test goes
    // on to the next widget.
    ASSERT_NE(widget, nullptr) << what;
    EXPECT_TRUE(widget->gameObject().activeInHierarchy()) << what << " is not shown";
    // The press point is the middle of the rect: a widget at (440, 900) that is 200 by 120 is
    // probed at (540, 960).
    const engine::Rect rect = engine::RectTransform::ScreenRectOf(widget->gameObject());
    const engine::Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    const engine::Graphic* hit = engine::UiRaycaster::Raycast(app->scene(), centre);
    // Game objects are compared, since the raycast returns a Graphic while the widget is a Button
    // or a Toggle. The two must sit on one object; a label inside the button that takes the
    // raycast itself would fail this check.
    EXPECT_EQ(hit ? &hit->gameObject() : nullptr, &widget->gameObject())
        << what << " at (" << centre.x << ", " << centre.y << ") is covered by "
        << (hit ? hit->gameObject().path() : std::string("nothing"));
  }

  // The board under an in-game panel is played with the same finger: nothing of the UI may
  // take a press over it.
  void ExpectBoardFree(const std::string& what) {
    for (const engine::Vec2 at : {engine::Vec2{540, 960}, engine::Vec2{540, 780}, engine::Vec2{330, 1350},
                                  engine::Vec2{540, 1350}, engine::Vec2{750, 1350}, engine::Vec2{540, 1650}}) {
      // Six sample points stand for the board. The expectation is the reverse of ExpectReachable:
      // any graphic that is hit is a failure, and its path is printed to show which one is in the
      // way.
      const engine::Graphic* hit = engine::UiRaycaster::Raycast(app->scene(), at);
      EXPECT_EQ(hit, nullptr) << what << ": (" << at.x << ", " << at.y << ") over the board is taken by "
                              << (hit ? hit->gameObject().path() : std::string());
    }
  }

  // Presses and releases at the same middle point that ExpectReachable probes. A frame passes
  // after each step, so the press is processed before the release, and the release has been
  // handled when the function returns.
  void Tap(const engine::Component& widget) {
    const engine::Rect rect = engine::RectTransform::ScreenRectOf(widget.gameObject());
    const engine::Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    app->input().PointerDown(centre);
    app->AdvanceFrame();
    app->input().PointerUp(centre);
    app->AdvanceFrame();
  }

  // The front panel's buy and video buttons and tiles, and the tabs of the two behind it.
  void ExpectShopPanelReachable(const SkinPanel& front, const std::string& what) {
    ExpectReachable(ui()->uiShop->backHome.get(), "shop home");
    ExpectReachable(front.buySkin.get(), what + " buy");
    ExpectReachable(front.watchAds.get(), what + " video");
    for (std::size_t i = 0; i < front.skin.size(); ++i) {
      // An empty slot or a tile without a Toggle becomes a null pointer, which ExpectReachable
      // reports with the tile's index.
      const engine::Toggle* tile = front.skin[i] ? front.skin[i]->GetComponent<engine::Toggle>() : nullptr;
      ExpectReachable(tile, what + " tile " + std::to_string(i));
    }
    const UIShop& shop = *ui()->uiShop;
    // Each panel holds the tab that leads to it. With the wire panel in front, the wire tab must
    // be switched off, while the pattern and board tabs, which belong to the panels behind, must
    // still be open to a tap.
    for (const engine::Button* tab : {shop.pattern.get(), shop.wire.get(), shop.board.get()}) {
      if (tab->transform().parent() == &front.transform()) {
        EXPECT_FALSE(tab->gameObject().activeSelf()) << what << ": its own tab should be hidden";
      } else {
        ExpectReachable(tab, what + ": the tab " + tab->transform().parent()->gameObject().name());
      }
    }
  }

  std::unique_ptr<engine::HeadlessApp> app;
};

// Runs the normal start-up with no input and then checks the result: the screens under the canvas,
// the manager's links to them, what the menu shows, and a log without complaints.
TEST_F(ContentGame, StartsFromTheRealSceneAndReachesTheMenuWithEveryScreenAndNothingToSay) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  app->AdvanceSeconds(1);
  const std::vector<std::string> order = {"Menu(Clone)",        "Loading(Clone)", "GameplayCreative(Clone)",
                                          "GameplayTimeTrial(Clone)", "Gameplay(Clone)", "Tutorial(Clone)",
                                          "Shop(Clone)",        "Settings(Clone)", "Result(Clone)",
                                          "ResultTime(Clone)",  "Lose(Clone)",     "GetInstrument(Clone)",
                                          "Leave(Clone)",       "Transition(Clone)", "Raycast(Clone)"};
  // The names are compared as one list, so a screen that is missing, extra or out of order fails.
  // The fifteen entries are the templates of the screen table without MenuCreative.
  std::vector<std::string> children;
  for (engine::Transform* child : ui()->canvas->children()) children.push_back(child->gameObject().name());
  EXPECT_EQ(children, order);
  EXPECT_NE(ui()->GetUIMenu(), nullptr);
  EXPECT_NE(ui()->uiGameplay.get(), nullptr);
  EXPECT_NE(ui()->uiGameplayMove.get(), nullptr);
  EXPECT_NE(ui()->uiGameplayTime.get(), nullptr);
  EXPECT_NE(ui()->GetBoardSkin(), nullptr);
  EXPECT_NE(ui()->GetWireSkin(), nullptr);
  EXPECT_NE(ui()->GetPatternSkin(), nullptr);
  EXPECT_NE(ui()->GetUIGetInstrument(), nullptr);
  EXPECT_TRUE(ui()->mainMenu->activeInHierarchy());
  EXPECT_FALSE(ui()->loadingScreen->activeSelf());
  // The menu shows the fresh player's level and coins, the first instrument to win.
  EXPECT_EQ(ui()->GetUIMenu()->level->text(), "Level 1");
  // Compared with the manager's own amount and not with a fixed number, so a change to the
  // starting purse does not break the test.
  EXPECT_EQ(ui()->GetUIMenu()->coin->text(), std::to_string(gm()->Money()));
  EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

// Walks through the screens in one run, returning to the menu between groups, and probes the
// buttons by raycast. Just the shop tabs are actually tapped, so the buttons probed elsewhere do
// not change the state by themselves.
TEST_F(ContentGame, EveryButtonOfAShownScreenIsWhereTheFingerTapsIt) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  // The menu was reached without Show, so the time for its opening animation has to be added here;
  // a widget still moving would be probed in the wrong place.
  app->AdvanceSeconds(0.6);
  const UIMenu& menu = *ui()->GetUIMenu();
  ExpectReachable(menu.play.get(), "menu play");
  ExpectReachable(menu.limitedMove.get(), "menu limited moves");
  ExpectReachable(menu.timeTrial.get(), "menu time trial");
  ExpectReachable(menu.setting.get(), "menu settings");
  ExpectReachable(menu.shop.get(), "menu shop");

  Show(UISTATE::SETTINGS);
  const UISettings& settings = *ui()->uiSettings;
  ExpectReachable(settings.accept.get(), "settings accept");
  for (const ToggleData& entry : settings.toggleData) ExpectReachable(entry.toggle.get(), "settings " + entry.name);

  Show(UISTATE::MENU);
  Show(UISTATE::LEAVE);
  ExpectReachable(ui()->GetUILeave()->cancel.get(), "leave cancel");
  ExpectReachable(ui()->GetUILeave()->confirm.get(), "leave confirm");
  Show(UISTATE::MENU);

  // The in-game panels, each after the menu as in play; a fresh player also has the
  // tutorial hint over the board, which must not be in the way.
  gm()->isLimitMove = false;
  Show(UISTATE::INGAME);
  // Makes sure the hint really is up, since the board check below would otherwise say nothing
  // about the tutorial.
  EXPECT_TRUE(ui()->tutorial->activeInHierarchy());
  ExpectReachable(ui()->uiGameplay->home.get(), "in-game home");
  ExpectReachable(ui()->uiGameplay->retry.get(), "in-game retry");
  ExpectBoardFree("in-game panel with the tutorial");
  Show(UISTATE::MENU);
  // Set before the switch, because the flag decides which panel INGAME opens: uiGameplay when it
  // is false, uiGameplayMove when it is true.
  gm()->isLimitMove = true;
  Show(UISTATE::INGAME);
  ExpectReachable(ui()->uiGameplayMove->home.get(), "limited-move home");
  ExpectReachable(ui()->uiGameplayMove->retry.get(), "limited-move retry");
  ExpectBoardFree("limited-move panel");
  Show(UISTATE::LOSE);
  ExpectReachable(ui()->GetUILose()->retry.get(), "lose retry");
  ExpectReachable(ui()->GetUILose()->home.get(), "lose home");
  Show(UISTATE::MENU);
  // Cleared again before the time trial and the later INGAME switch, which would otherwise bring
  // up the limited-move panel.
  gm()->isLimitMove = false;
  Show(UISTATE::INGAME_TIME);
  ExpectReachable(ui()->uiGameplayTime->home.get(), "time-trial home");
  ExpectReachable(ui()->uiGameplayTime->retry.get(), "time-trial retry");
  ExpectBoardFree("time-trial panel");
  // Shown straight after the trial panel with no menu in between, as the result follows play;
  // RESULT below follows INGAME in the same way.
  Show(UISTATE::RESULT_TIME);
  ExpectReachable(ui()->GetUIResultTime()->nextStage.get(), "time-trial result collect");
  ExpectReachable(ui()->GetUIResultTime()->watchAds[0].get(), "time-trial result video");
  ExpectReachable(ui()->GetUIResultTime()->watchAds[1].get(), "time-trial result second video");
  Show(UISTATE::MENU);
  Show(UISTATE::INGAME);
  Show(UISTATE::RESULT);
  ExpectReachable(ui()->GetUIResult()->nextStage.get(), "result next");
  ExpectReachable(ui()->GetUIResult()->watchAds[0].get(), "result video");
  ExpectReachable(ui()->GetUIResult()->watchAds[1].get(), "result second video");
  // The instrument reward opens over the result.
  ui()->GetInstrument(true);
  // The reward is opened by a direct call and not by a state switch, so there is no state to wait
  // for and a fixed 0.6 s covers its opening.
  app->AdvanceSeconds(0.6);
  ExpectReachable(ui()->GetUIGetInstrument()->collect.get(), "instrument reward collect");
  // Closed again before the shop is opened, so that the reward does not lie over the widgets
  // probed next.
  ui()->GetInstrument(false);

  // The shop: the pattern panel is in front at first; each tab brings its own panel forward.
  Show(UISTATE::SHOP);
  ExpectShopPanelReachable(*ui()->GetPatternSkin(), "pattern panel");
  // The tabs are worked through the input system, so this also proves that a press and release on
  // a tab brings its panel forward.
  Tap(*ui()->uiShop->wire);
  app->AdvanceSeconds(0.6);
  ExpectShopPanelReachable(*ui()->GetWireSkin(), "wire panel");
  Tap(*ui()->uiShop->board);
  app->AdvanceSeconds(0.6);
  ExpectShopPanelReachable(*ui()->GetBoardSkin(), "board panel");
  // Going back to the first panel shows that a panel that has been behind the others gets its
  // tiles and buttons back and hides its own tab again.
  Tap(*ui()->uiShop->pattern);
  app->AdvanceSeconds(0.6);
  ExpectShopPanelReachable(*ui()->GetPatternSkin(), "pattern panel again");
}

}  // namespace
