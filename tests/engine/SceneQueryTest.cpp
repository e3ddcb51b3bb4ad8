// Scene queries are remembered between changes and the per-frame passes skip work when nothing
// changed; both must answer exactly as a fresh walk of the hierarchy would, whatever changes
// in between, mid-frame included.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class QueryMarker : public Component {};
// A query for QueryMarker also returns this derived type, so an object carrying both, as A2 does,
// appears twice in the results.
class SpecialQueryMarker : public QueryMarker {};

// Builds the reference answer by walking the roots in order, without going through
// FindObjectsOfType. Inactive objects are left out, which is the default of
// GetComponentsInChildren.
template <class T>
std::vector<T*> FreshWalk(const Scene& scene) {
  std::vector<T*> found;
  for (Transform* root : scene.roots()) {
    for (T* each : root->gameObject().GetComponentsInChildren<T>()) found.push_back(each);
  }
  return found;
}

// Paths are copied out as strings, so a result taken before a change can still be compared after
// the objects behind it were freed.
template <class T>
std::vector<std::string> Paths(const std::vector<T*>& components) {
  std::vector<std::string> paths;
  for (T* each : components) paths.push_back(each->gameObject().path());
  return paths;
}

// Two roots and a hidden branch, a marker on every object and a special one on A2.
struct World {
  // At the end a query for QueryMarker yields seven entries: Board, A, A1, A2 twice, B and B1.
  // Hidden is inactive itself and H1 is out of view through its parent, although its own flag
  // stays on.
  World() {
    board = scene.CreateObject("Board");
    a = scene.CreateObject("A", &board->transform());
    a1 = scene.CreateObject("A1", &a->transform());
    a2 = scene.CreateObject("A2", &a->transform());
    b = scene.CreateObject("B", &board->transform());
    b1 = scene.CreateObject("B1", &b->transform());
    hidden = scene.CreateObject("Hidden");
    h1 = scene.CreateObject("H1", &hidden->transform());
    for (GameObject* object : {board, a, a1, a2, b, b1, hidden, h1}) object->AddComponent<QueryMarker>();
    a2->AddComponent<SpecialQueryMarker>();
    hidden->SetActive(false);
  }
  Scene scene;
  GameObject *board, *a, *a1, *a2, *b, *b1, *hidden, *h1;
};

struct Change {
  const char* name;
  std::function<void(World&)> apply;
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class SceneQueryChange : public ::testing::TestWithParam<Change> {};

TEST_P(SceneQueryChange, TheNextQueryAnswersAsAFreshWalk) {
  Log::SetEcho(false);
  World world;
  // Asked once before, so a remembered answer exists to go stale.
  const std::vector<std::string> before = Paths(world.scene.FindObjectsOfType<QueryMarker>());
  ASSERT_EQ(before, Paths(FreshWalk<QueryMarker>(world.scene)));
  world.scene.FindObjectsOfType<SpecialQueryMarker>();
  // Read after the first queries, so that only the change can account for a different version.
  const std::uint64_t version = world.scene.hierarchyVersion();

  GetParam().apply(world);

  EXPECT_NE(world.scene.hierarchyVersion(), version);
  const std::vector<QueryMarker*> fresh = FreshWalk<QueryMarker>(world.scene);
  EXPECT_EQ(Paths(world.scene.FindObjectsOfType<QueryMarker>()), Paths(fresh));
  // Without this, a change that altered nothing visible would pass even with a stale answer.
  EXPECT_NE(Paths(fresh), before) << "the change should show in a walk";
  EXPECT_EQ(world.scene.FindObjectsOfType<QueryMarker>(), fresh);
  // Destroying Board leaves just the hidden root, so in that case the walk comes back empty and
  // the expected answer is nullptr.
  EXPECT_EQ(world.scene.FindObjectOfType<QueryMarker>(), fresh.empty() ? nullptr : fresh.front());
  EXPECT_EQ(world.scene.FindObjectsOfType<SpecialQueryMarker>(), FreshWalk<SpecialQueryMarker>(world.scene));
  Log::SetEcho(true);
}

// Each entry makes its change to a fresh World. The names become part of the test names, so they
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Changes, SceneQueryChange,
    ::testing::Values(
        Change{"DeactivateBranch", [](World& w) { w.a->SetActive(false); }},
        Change{"ActivateHiddenRoot", [](World& w) { w.hidden->SetActive(true); }},
        Change{"DestroyObject", [](World& w) { Destroy(w.a2); }},
        Change{"DestroyFirstRoot", [](World& w) { Destroy(w.board); }},
        Change{"DestroyComponent", [](World& w) { Destroy(w.b1->GetComponent<QueryMarker>()); }},
        Change{"DestroyAndFree", [](World& w) {
                 Destroy(w.a);
                 // Freeing right away means that a remembered pointer to A's marker, or to one
                 // below it, would now dangle.
                 w.scene.FreeDestroyed();
               }},
        Change{"ReparentUnderSibling", [](World& w) { w.a1->transform().SetParent(&w.b->transform()); }},
        Change{"ReparentUnderHidden", [](World& w) { w.b->transform().SetParent(&w.h1->transform()); }},
        Change{"ReparentHiddenIntoView", [](World& w) {
                 w.h1->transform().SetParent(&w.a->transform());
               }},
        Change{"ReparentToRoot", [](World& w) { w.a->transform().SetParent(nullptr); }},
        Change{"ReorderSiblings", [](World& w) { w.b->transform().SetAsFirstSibling(); }},
        Change{"ReorderRoots", [](World& w) {
                 // The root is activated first, since moving an inactive one would not show in a
                 // walk; at index 0 it then comes before Board.
                 w.hidden->SetActive(true);
                 w.hidden->transform().SetSiblingIndex(0);
               }},
        Change{"AddComponent", [](World& w) { w.b1->AddComponent<SpecialQueryMarker>(); }},
        Change{"CreateObject", [](World& w) { w.scene.CreateObject("New", &w.a->transform())->AddComponent<QueryMarker>(); }}),
    [](const ::testing::TestParamInfo<Change>& each) { return std::string(each.param.name); });

// Runs `act` from its Update and writes what a query sees right after into `seen`.
class Actor : public Component {
 public:
  std::function<void()> act;
  std::vector<std::string>* seen = nullptr;

 protected:
  void Update() override {
    if (act) act();
    // Queried in the same Update as the action, with no pass in between that could refresh a
    // remembered answer.
    if (seen) *seen = Paths(gameObject().scene()->FindObjectsOfType<QueryMarker>());
  }
};

// Notes each Update it gets.
class Ticker : public Component {
 public:
  Ticker(std::vector<std::string>* journalToWrite, std::string name) : journal(journalToWrite), label(std::move(name)) {}
  std::vector<std::string>* journal;
  std::string label;

 protected:
  void Update() override { journal->push_back(label); }
};

// Starts run before updates, so a component added between frames ticks in its first frame. Freeing
// comes last, so objects destroyed during a pass keep their memory until the passes are over.
void RunFrame(Scene& scene) {
  scene.RunStarts();
  scene.RunUpdate();
  scene.RunLateUpdate();
  scene.FreeDestroyed();
}

TEST(SceneQuery, AChangeMadeInAnUpdateShowsInTheQueryRightAfterIt) {
  World world;
  std::vector<std::string> seen;
  auto* actor = world.scene.CreateObject("Actor")->AddComponent<Actor>();
  actor->seen = &seen;
  RunFrame(world.scene);
  ASSERT_EQ(seen, Paths(FreshWalk<QueryMarker>(world.scene)));
  // Each frame a different change; the query that follows within the same hook sees it.
  const std::vector<std::function<void()>> changes = {
      [&] { world.b->SetActive(false); },
      [&] { world.b->SetActive(true); },
      [&] { world.a1->transform().SetParent(&world.b1->transform()); },
      [&] { Destroy(world.a2); },
      [&] { world.hidden->SetActive(true); },
  };
  // The changes build on one another. From 7 entries, hiding B leaves 5, showing it gives 7,
  // moving A1 below B1 keeps 7 but puts it last, destroying A2 leaves 5, and activating Hidden
  // gives 7.
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const std::vector<std::string> last = seen;
    actor->act = changes[i];
    RunFrame(world.scene);
    actor->act = nullptr;
    EXPECT_NE(seen, last) << "change " << i;
    EXPECT_EQ(seen, Paths(FreshWalk<QueryMarker>(world.scene))) << "change " << i;
  }
}

TEST(SceneQuery, TheMainCameraFollowsActivationAndTheMainFlag) {
  Scene scene;
  Scene::SetCurrent(&scene);
  // Created first and left without the flag, this camera is the fallback when no usable camera is
  // flagged as main.
  auto* side = scene.CreateObject("Side")->AddComponent<Camera>();
  auto* main = scene.CreateObject("Main")->AddComponent<Camera>();
  main->isMain = true;
  EXPECT_EQ(Camera::Main(), main);
  main->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), side);
  main->gameObject().SetActive(true);
  EXPECT_EQ(Camera::Main(), main);
  main->SetEnabled(false);  // enabling leaves the hierarchy alone, yet still counts
  EXPECT_EQ(Camera::Main(), side);
  main->SetEnabled(true);
  main->isMain = false;  // so does the flag
  // Both cameras are usable and neither is flagged, so the first in the hierarchy wins.
  EXPECT_EQ(Camera::Main(), side);
  Destroy(side);
  EXPECT_EQ(Camera::Main(), main);
  // The scene is a local, so it must stop being the current one before it goes out of scope.
  Scene::SetCurrent(nullptr);
}

struct MidPassCase {
  const char* name;
  bool startEnabled;      // the later ticker's state before the pass
  bool startActive;
  // Called from the actor's Update, after the earlier ticker's turn and before the later one's.
  std::function<void(Ticker& earlier, Ticker& later)> act;
  bool laterTicks;  // whether the later ticker gets this pass's Update
};

void PrintTo(const MidPassCase& change, std::ostream* out) { *out << change.name; }

class SceneMidPass : public ::testing::TestWithParam<MidPassCase> {};

// Tickers before and after the acting component in creation order: a hook that changes who
// ticks takes effect for those still to come in the same pass, and never for those passed.
TEST_P(SceneMidPass, AHookChangingWhoTicksReachesOnlyTheComponentsStillToCome) {
  const MidPassCase& c = GetParam();
  std::vector<std::string> journal;
  Scene scene;
  auto* earlier = scene.CreateObject("Earlier")->AddComponent<Ticker>(&journal, "earlier");
  auto* actor = scene.CreateObject("Actor")->AddComponent<Actor>();
  auto* later = scene.CreateObject("Later")->AddComponent<Ticker>(&journal, "later");
  RunFrame(scene);  // everyone has started
  // Set after the first frame, so the later ticker has already started, and one switched on during
  // the pass owes no Start.
  later->SetEnabled(c.startEnabled);
  later->gameObject().SetActive(c.startActive);
  // Runs once in the new state, so the pass under test begins with that state already settled.
  RunFrame(scene);
  journal.clear();

  actor->act = [&] { c.act(*earlier, *later); };
  scene.RunUpdate();
  // The earlier ticker has had its turn before the action, so it is expected exactly once in each
  // case.
  std::vector<std::string> expected = {"earlier"};
  if (c.laterTicks) expected.push_back("later");
  EXPECT_EQ(journal, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SceneMidPass,
    ::testing::Values(
        MidPassCase{"NothingChanges", true, true, [](Ticker&, Ticker&) {}, true},
        MidPassCase{"DisableLater", true, true, [](Ticker&, Ticker& l) { l.SetEnabled(false); }, false},
        MidPassCase{"EnableLater", false, true, [](Ticker&, Ticker& l) { l.SetEnabled(true); }, true},
        MidPassCase{"DeactivateLater", true, true, [](Ticker&, Ticker& l) { l.gameObject().SetActive(false); }, false},
        MidPassCase{"ActivateLater", true, false, [](Ticker&, Ticker& l) { l.gameObject().SetActive(true); }, true},
        MidPassCase{"DestroyLater", true, true, [](Ticker&, Ticker& l) { Destroy(&l.gameObject()); }, false},
        MidPassCase{"TouchEarlierOnly", true, true,
                    [](Ticker& e, Ticker&) {
                      // Switching it off and on again after its turn must not earn it a second
                      // Update.
                      e.SetEnabled(false);
                      e.SetEnabled(true);
                    },
                    true}),
    [](const ::testing::TestParamInfo<MidPassCase>& each) { return std::string(each.param.name); });

struct WaitCase {
  const char* name;
  std::function<void(GameObject& parent, Ticker& waiting)> hold;     // keeps it from starting
  std::function<void(GameObject& parent, Ticker& waiting)> release;  // lets it start
};

void PrintTo(const WaitCase& way, std::ostream* out) { *out << way.name; }

class SceneWaitingStart : public ::testing::TestWithParam<WaitCase> {};

// A component that cannot start waits through idle frames and starts, then ticks, on the first
// frame after whatever let it.
TEST_P(SceneWaitingStart, StartsOnTheFrameAfterItCanWhateverIdleFramesCameBefore) {
  std::vector<std::string> journal;
  Scene scene;
  GameObject* parent = scene.CreateObject("Parent");
  GameObject* child = scene.CreateObject("Child", &parent->transform());
  auto* waiting = child->AddComponent<Ticker>(&journal, "waiting");
  GetParam().hold(*parent, *waiting);
  // Several frames in which nothing changes, so that a pass which skips idle work has the chance
  // to forget the waiting component.
  for (int i = 0; i < 5; ++i) RunFrame(scene);
  EXPECT_TRUE(journal.empty());
  GetParam().release(*parent, *waiting);
  RunFrame(scene);
  // One entry and no more: the five idle frames are not made up for.
  EXPECT_EQ(journal, (std::vector<std::string>{"waiting"}));
}

// In the last case the parent stays inactive: the child becomes active by moving to the root, its
// own flag having been on throughout.
INSTANTIATE_TEST_SUITE_P(
    Ways, SceneWaitingStart,
    ::testing::Values(
        WaitCase{"ParentActivated", [](GameObject& p, Ticker&) { p.SetActive(false); },
                 [](GameObject& p, Ticker&) { p.SetActive(true); }},
        WaitCase{"OwnObjectActivated", [](GameObject&, Ticker& ticker) { ticker.gameObject().SetActive(false); },
                 [](GameObject&, Ticker& ticker) { ticker.gameObject().SetActive(true); }},
        WaitCase{"Enabled", [](GameObject&, Ticker& ticker) { ticker.SetEnabled(false); },
                 [](GameObject&, Ticker& ticker) { ticker.SetEnabled(true); }},
        WaitCase{"ReparentedOutOfHiding",
                 [](GameObject& p, Ticker&) { p.SetActive(false); },
                 [](GameObject&, Ticker& ticker) { ticker.transform().SetParent(nullptr); }}),
    [](const ::testing::TestParamInfo<WaitCase>& each) { return std::string(each.param.name); });

}  // namespace
