#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Writes the calls it gets into a shared journal as "name:Hook".
class HookJournal : public Component {
 public:
  HookJournal(std::vector<std::string>* journalToWrite, std::string name)
      : journal(journalToWrite), label(std::move(name)) {}
  std::vector<std::string>* journal;
  std::string label;
  void Note(const char* hook) {
    if (journal) journal->push_back(label + ":" + hook);
  }
};

// Notes every lifecycle call.
class SceneJournal : public HookJournal {
 public:
  using HookJournal::HookJournal;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// Has a LateUpdate and a FixedUpdate, but no Update of its own.
class LateJournal : public HookJournal {
 public:
  using HookJournal::HookJournal;

 protected:
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
};

class Marker : public Component {};
class SpecialMarker : public Marker {};

SceneJournal* AddJournal(GameObject* object, std::vector<std::string>& journal) {
  return object->AddComponent<SceneJournal>(&journal, object->name());
}

// Advances the parts of a frame that the scene itself owns.
void Frame(Scene& scene) {
  scene.RunStarts();
  scene.RunUpdate();
  scene.RunLateUpdate();
  scene.FreeDestroyed();
}

std::vector<std::string> Names(const std::vector<Marker*>& markers) {
  std::vector<std::string> names;
  for (Marker* marker : markers) names.push_back(marker->gameObject().name());
  return names;
}

}  // namespace

TEST(Scene, DepthFirstQueriesFollowSiblingOrderAndSkipInactive) {
  Scene scene;
  GameObject* board = scene.CreateObject("Board");
  GameObject* a = scene.CreateObject("A", &board->transform());
  GameObject* a1 = scene.CreateObject("A1", &a->transform());
  GameObject* a2 = scene.CreateObject("A2", &a->transform());
  GameObject* b = scene.CreateObject("B", &board->transform());
  GameObject* b1 = scene.CreateObject("B1", &b->transform());
  GameObject* c = scene.CreateObject("C", &board->transform());
  for (GameObject* object : {board, a, a1, a2, b, b1, c}) object->AddComponent<Marker>();
  a2->AddComponent<SpecialMarker>();

  EXPECT_EQ(Names(board->GetComponentsInChildren<Marker>()),
            (std::vector<std::string>{"Board", "A", "A1", "A2", "A2", "B", "B1", "C"}));

  b->SetActive(false);  // hides B and everything below it
  a1->SetActive(false);
  EXPECT_EQ(Names(board->GetComponentsInChildren<Marker>()),
            (std::vector<std::string>{"Board", "A", "A2", "A2", "C"}));
  EXPECT_EQ(board->GetComponentsInChildren<Marker>(true).size(), 8u);
  EXPECT_FALSE(b1->activeInHierarchy());
  EXPECT_TRUE(b1->activeSelf());

  // Reordering siblings reorders the query: the order is the identity of the parts.
  c->transform().SetSiblingIndex(0);
  a->transform().SetAsLastSibling();
  EXPECT_EQ(Names(board->GetComponentsInChildren<Marker>()),
            (std::vector<std::string>{"Board", "C", "A", "A2", "A2"}));
  EXPECT_EQ(a->transform().GetSiblingIndex(), 2);
}

TEST(Scene, FindByTypeReturnsFirstActiveAndFindByPath) {
  Scene scene;
  GameObject* hidden = scene.CreateObject("Hidden");
  hidden->AddComponent<Marker>();
  hidden->SetActive(false);
  GameObject* canvas = scene.CreateObject("Canvas");
  GameObject* menu = scene.CreateObject("Menu", &canvas->transform());
  GameObject* play = scene.CreateObject("Play", &menu->transform());
  auto* first = play->AddComponent<Marker>();
  scene.CreateObject("Second")->AddComponent<Marker>();

  EXPECT_EQ(scene.FindObjectOfType<Marker>(), first);
  EXPECT_EQ(scene.FindObjectsOfType<Marker>().size(), 2u);
  EXPECT_EQ(scene.Find("Canvas/Menu/Play"), play);
  EXPECT_EQ(play->path(), "Canvas/Menu/Play");
  EXPECT_EQ(scene.Find("Canvas/Nope"), nullptr);
  EXPECT_EQ(scene.Find("Hidden"), hidden);  // paths find inactive objects too
}

TEST(Scene, LifecycleOrderAcrossCreationActivationAndDestroy) {
  std::vector<std::string> journal;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* root = scene.CreateObject("Root");
  GameObject* child = scene.CreateObject("Child", &root->transform());
  child->SetActive(false);
  AddJournal(root, journal);
  AddJournal(child, journal);
  EXPECT_EQ(journal, (std::vector<std::string>{"Root:Awake", "Root:OnEnable"}));

  journal.clear();
  Frame(scene);
  EXPECT_EQ(journal, (std::vector<std::string>{"Root:Start", "Root:Update"}));

  journal.clear();
  child->SetActive(true);  // an inactive object wakes the first time it is activated
  Frame(scene);
  EXPECT_EQ(journal, (std::vector<std::string>{"Child:Awake", "Child:OnEnable", "Child:Start",
                                               "Root:Update", "Child:Update"}));

  journal.clear();
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"Root:OnDisable", "Child:OnDisable", "Root:OnEnable",
                                               "Child:OnEnable"}));

  journal.clear();
  Destroy(root);
  EXPECT_TRUE(journal.empty()) << "hooks of a destroyed object run at the end of the frame";
  Frame(scene);
  EXPECT_EQ(journal, (std::vector<std::string>{"Root:OnDisable", "Child:OnDisable", "Root:OnDestroy",
                                               "Child:OnDestroy"}));
}

TEST(Scene, DisabledComponentSkipsUpdateAndStartsWhenEnabled) {
  std::vector<std::string> journal;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* object = scene.CreateObject("Obj");
  SceneJournal* component = AddJournal(object, journal);
  component->SetEnabled(false);
  journal.clear();
  Frame(scene);
  EXPECT_TRUE(journal.empty());
  component->SetEnabled(true);
  Frame(scene);
  EXPECT_EQ(journal, (std::vector<std::string>{"Obj:OnEnable", "Obj:Start", "Obj:Update"}));
}

TEST(Scene, EveryFrameHookKeepsCallingTheTypesThatHaveIt) {
  // A pass stops calling a type's empty hook once it has run; the hooks a type does have run
  // every frame, in creation order, also after who ticks has changed.
  std::vector<std::string> journal;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  AddJournal(scene.CreateObject("A"), journal);
  scene.CreateObject("B")->AddComponent<LateJournal>(&journal, "B");
  scene.CreateObject("C")->AddComponent<Marker>();
  AddJournal(scene.CreateObject("D"), journal);
  const auto frame = [&scene] {
    scene.RunStarts();
    scene.RunFixedUpdate();
    scene.RunUpdate();
    scene.RunLateUpdate();
    scene.FreeDestroyed();
  };
  frame();
  const std::vector<std::string> each = {"B:FixedUpdate", "A:Update", "D:Update", "B:LateUpdate"};
  for (int round = 0; round < 3; ++round) {
    journal.clear();
    frame();
    EXPECT_EQ(journal, each) << "frame " << round;
  }
  // A newcomer joins the passes of the hooks it has, after the others.
  scene.CreateObject("E")->AddComponent<LateJournal>(&journal, "E");
  frame();
  for (int round = 0; round < 2; ++round) {
    journal.clear();
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"B:FixedUpdate", "E:FixedUpdate", "A:Update", "D:Update",
                                                 "B:LateUpdate", "E:LateUpdate"}))
        << "frame " << round;
  }
}

TEST(Scene, DestroyLeavesQueriesAtOnceAndHandlesReadNoneAfterFree) {
  Scene scene;
  GameObject* environment = scene.CreateObject("Environment");
  GameObject* board = scene.CreateObject("Board", &environment->transform());
  GameObject* socket = scene.CreateObject("Socket", &board->transform());
  auto* marker = socket->AddComponent<Marker>();
  Ref<GameObject> boardRef(board);
  Ref<Marker> markerRef(marker);

  Destroy(board);
  EXPECT_EQ(environment->transform().childCount(), 0);
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), nullptr);
  EXPECT_TRUE(environment->GetComponentsInChildren<Marker>().empty());
  EXPECT_TRUE(boardRef) << "memory lives until the end of the frame";
  EXPECT_TRUE(boardRef->isDestroying());

  scene.FreeDestroyed();
  EXPECT_FALSE(boardRef);
  EXPECT_FALSE(markerRef);
  EXPECT_TRUE(markerRef.expired());
  EXPECT_EQ(boardRef.get(), nullptr);
  EXPECT_EQ(scene.objectCount(), 1u);
}

TEST(Scene, DestroyFromAnUpdateHookDoesNotDisturbThePass) {
  // A component that destroys a later sibling's object during Update: the later one is
  // skipped for the rest of the frame and freed at its end.
  struct Destroyer : Component {
    GameObject* victim = nullptr;
    void Update() override { Destroy(victim); }
  };
  std::vector<std::string> journal;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  auto* destroyer = scene.CreateObject("Destroyer")->AddComponent<Destroyer>();
  GameObject* victim = scene.CreateObject("Victim");
  AddJournal(victim, journal);
  destroyer->victim = victim;
  journal.clear();
  Frame(scene);
  // The victim started before the pass but its Update never ran.
  EXPECT_EQ(journal, (std::vector<std::string>{"Victim:Start", "Victim:OnDisable", "Victim:OnDestroy"}));
}

TEST(Transform, SetParentKeepsWorldPlacementOrLocalValues) {
  Scene scene;
  GameObject* holder = scene.CreateObject("Holder");
  holder->transform().SetLocalPosition({10, 0, 0});
  holder->transform().SetLocalEulerAngles({0, 90, 0});
  holder->transform().SetLocalScale({2, 2, 2});

  GameObject* kept = scene.CreateObject("KeepsWorld");
  kept->transform().SetLocalPosition({1, 2, 3});
  kept->transform().SetParent(&holder->transform(), true);
  const Vec3 world = kept->transform().position();
  EXPECT_NEAR(world.x, 1, 1e-5);
  EXPECT_NEAR(world.y, 2, 1e-5);
  EXPECT_NEAR(world.z, 3, 1e-5);
  EXPECT_NEAR(kept->transform().localScale().x, 0.5f, 1e-6);

  GameObject* moved = scene.CreateObject("KeepsLocal");
  moved->transform().SetLocalPosition({1, 0, 0});
  moved->transform().SetParent(&holder->transform(), false);
  EXPECT_EQ(moved->transform().localPosition(), Vec3(1, 0, 0));
  // Rotated 90 degrees about y and scaled by 2: local +x lands at world -z, two units away.
  const Vec3 movedWorld = moved->transform().position();
  EXPECT_NEAR(movedWorld.x, 10, 1e-5);
  EXPECT_NEAR(movedWorld.z, -2, 1e-5);

  // Moving the parent moves the child; setting a world position solves for the local one.
  holder->transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(moved->transform().position().x, 0, 1e-5);
  moved->transform().SetPosition({0, 0, -4});
  EXPECT_NEAR(moved->transform().localPosition().x, 2, 1e-5);
}

TEST(Transform, EulerAnglesRoundTrip) {
  const std::vector<Vec3> cases = {{0, 0, 0}, {90, 0, 0}, {0, 90, 0}, {0, 0, 90}, {30, 45, 60},
                                   {0, 359, 0}, {10, 200, 300}, {80, 10, 20}};
  for (const Vec3& euler : cases) {
    const Vec3 back = EulerFromQuat(QuatFromEuler(euler));
    const Quat a = QuatFromEuler(euler);
    const Quat b = QuatFromEuler(back);
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5) << euler.x << "," << euler.y << "," << euler.z;
  }
  EXPECT_NEAR(EulerFromQuat(QuatFromEuler({0, 90, 0})).y, 90, 1e-3);
}

TEST(Transform, ReparentingUnderInactiveParentDeactivates) {
  std::vector<std::string> journal;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* hiddenParent = scene.CreateObject("Hidden");
  hiddenParent->SetActive(false);
  GameObject* object = scene.CreateObject("Obj");
  AddJournal(object, journal);
  journal.clear();
  object->transform().SetParent(&hiddenParent->transform());
  EXPECT_FALSE(object->activeInHierarchy());
  EXPECT_EQ(journal, (std::vector<std::string>{"Obj:OnDisable"}));
  Log::SetEcho(false);
  hiddenParent->transform().SetParent(&object->transform());  // a cycle is refused
  Log::SetEcho(true);
  EXPECT_EQ(hiddenParent->transform().parent(), nullptr);
}

TEST(Scene, DormantSceneRunsNoHooks) {
  std::vector<std::string> journal;
  Scene dormant(Scene::Kind::Dormant);
  GameObject* object = dormant.CreateObject("Template");
  AddJournal(object, journal);
  object->SetActive(false);
  object->SetActive(true);
  dormant.Destroy(object);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(dormant.objectCount(), 0u);
}
