/*
 * Checks how templates and scenes written as JSON are read, copied into a live scene and written
 * out again. Small components declared here are registered under the names the JSON uses, and the
 * fixture's resolver turns asset paths into two fixed assets or into further template files, so
 * that includes nest. Tests read a template, usually make copies with Instantiate, and then look
 * at the resulting tree, at what Awake saw, or at the order of hooks in a shared journal. The
 * journal, the log and the current scene are global, so they have to be put in a known state
 * before a test relies on them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/asset/SceneFile.h"
#include "engine/asset/TemplateReader.h"
#include "engine/base/Log.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/Instantiate.h"

using namespace engine;

namespace {

// The names listed in the macro are the texts a template may give for this enum; the bad_enum case
// below expects them in this order in its message.
enum class COLOR { NONE, RED, BLUE };
SJ_ENUM_NAMES(COLOR, NONE, RED, BLUE)

class Beat final : public Asset {
 public:
  // Differs from the kind of Picture, so that a sprite given to Holder's `beat` field can be
  // refused as the wrong kind of asset.
  AssetKind kind() const override { return AssetKind::AudioClip; }
};

class Picture final : public Asset {
 public:
  AssetKind kind() const override { return AssetKind::Sprite; }
};

// Every hook of the components below lands here as "label:Hook".
std::vector<std::string> journal;

// The target that the component references in Holder, Spinner and Watcher point to. Its colour
// lets a test tell whether the target's fields were already filled in.
class Body : public Component {
 public:
  SJ_COMPONENT(Body);
  Color color;
};

// Has one field of each sort the reader must convert: a component reference, an enum, a bool, an
// object reference and a shared asset.
class Holder : public Component {
 public:
  SJ_COMPONENT(Holder);
  Ref<Body> socket;
  COLOR needColor = COLOR::NONE;
  bool isAvailable = false;
  Ref<GameObject> next;
  std::shared_ptr<Beat> beat;
};

class Spinner : public Component {
 public:
  SJ_COMPONENT(Spinner);
  float speed = 0;
  Ref<Body> blade;
};

// Notes what its references and its parent were when Awake ran.
class Watcher : public Component {
 public:
  SJ_COMPONENT(Watcher);
  Ref<Body> partner;
  Ref<GameObject> mark;
  // These four are left out of the registered fields, so a template cannot set them; they keep
  // these defaults unless Awake runs.
  Body* partnerAtAwake = nullptr;
  GameObject* markAtAwake = nullptr;
  Transform* parentAtAwake = nullptr;
  bool partnerColorAtAwake = false;

 protected:
  void Awake() override {
    partnerAtAwake = partner.get();
    markAtAwake = mark.get();
    parentAtAwake = transform().parent();
    // Tests the reference before following it, so an unwired partner gives false instead of a
    // crash. The colour is the red that the board fixture gives Socket1's Body.
    partnerColorAtAwake = partner && partner->color == Color{1, 0, 0, 1};
    journal.push_back(gameObject().name() + ":Awake");
  }
};

// Writes its label into the journal from both hooks, which makes the order across a whole tree one
// list that can be compared.
class Journal : public Component {
 public:
  SJ_COMPONENT(Journal);
  std::string label;

 protected:
  void Awake() override { journal.push_back(label + ":Awake"); }
  void OnEnable() override { journal.push_back(label + ":OnEnable"); }
};

// The string is the "type" a template names, and the key is the member it may give under "fields".
// An unknown key is answered with the list of known ones, as in "Body has color".
SJ_REGISTER_COMPONENT(Body, "Body") { fields.Add("color", &Body::color); }

SJ_REGISTER_COMPONENT(Holder, "Holder") {
  fields.Add("socket", &Holder::socket)
      .Add("needColor", &Holder::needColor)
      .Add("isAvailable", &Holder::isAvailable)
      .Add("next", &Holder::next)
      .Add("beat", &Holder::beat);
}

SJ_REGISTER_COMPONENT(Spinner, "Spinner") { fields.Add("speed", &Spinner::speed).Add("blade", &Spinner::blade); }

SJ_REGISTER_COMPONENT(Watcher, "Watcher") { fields.Add("partner", &Watcher::partner).Add("mark", &Watcher::mark); }

SJ_REGISTER_COMPONENT(Journal, "Journal") { fields.Add("label", &Journal::label); }

std::filesystem::path Fixture(std::string_view name) {
  return std::filesystem::path(SJ_TEST_FIXTURES) / "templates" / name;
}

// The tolerance is absolute and applies to each component. Angles are compared as plain numbers,
// so 0 and 360 would count as different.
void ExpectVec3Near(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// GoogleTest builds a new fixture object for each test, so the assets and the resolver are not
// shared between tests, unlike the journal and the log.
class TemplateTest : public ::testing::Test {
 protected:
  // The types are registered before anything is read, since a component is looked up by its
  // registered name. The two assets get the paths that the resolver compares against. Clearing the
  // log history matters because tests search it for messages, and one from an earlier test would
  // be found too.
  void SetUp() override {
    RegisterEngineComponents();
    Body::RegisterType();
    Holder::RegisterType();
    Spinner::RegisterType();
    Watcher::RegisterType();
    Journal::RegisterType();
    beat->SetPath("Audio/Beats/groove/bass");
    picture->SetPath("Sprites/Coin");
    journal.clear();
    Log::SetEcho(false);
    Log::ClearHistory();
  }
  void TearDown() override { Log::SetEcho(true); }

  // Takes the bare name, so "board" becomes board.prefab.json in the templates folder. `error` may
  // be null, in which case the reader logs its message instead of handing it back.
  std::shared_ptr<Template> Load(std::string_view name, std::string* error) {
    return ReadTemplateFile(Fixture(std::string(name) + ".prefab.json"), resolver, error);
  }

  std::shared_ptr<Beat> beat = std::make_shared<Beat>();
  std::shared_ptr<Picture> picture = std::make_shared<Picture>();
  // A store without a cache: every include reads its file again, as the reader must cope with.
  AssetResolver resolver = [this](std::string_view path) -> std::shared_ptr<Asset> {
    // Hands out the fixture's own object, so a test can compare a loaded field with `beat` by
    // pointer.
    if (path == beat->path()) return beat;
    if (path == picture->path()) return picture;
    // Include paths start at the fixtures folder and carry no extension: "templates/loop_b"
    // becomes templates/loop_b.prefab.json below it. Fixture() differs in that it adds the
    // templates folder itself.
    const std::filesystem::path file = std::filesystem::path(SJ_TEST_FIXTURES) / (std::string(path) + ".prefab.json");
    // A null result is how the reader learns that an include is missing; it then names the object
    // that asked for it.
    if (!std::filesystem::exists(file)) return nullptr;
    std::string error;
    // Passes itself on, so an include inside an include is resolved the same way. With no cache,
    // nothing here would stop a template that includes itself; the reader has to notice the loop.
    // The message goes to a local string, which keeps it out of the log that the
    // malformed-template test expects to be free of errors.
    std::shared_ptr<Template> loaded = ReadTemplateFile(file, resolver, &error);
    if (loaded) loaded->SetPath(std::string(path));
    return loaded;
  };
};

}  // namespace

// Covers one board from its root's placement down to its includes. References are checked by
// pointer against objects reached by walking the tree, so a reference to an equal object elsewhere
// would fail.
TEST_F(TemplateTest, ReadsObjectsPlacementComponentsAndIncludes) {
  std::string error;
  const auto board = Load("board", &error);
  ASSERT_NE(board, nullptr) << error;
  EXPECT_EQ(board->kind(), AssetKind::Template);
  // The template's objects live in a scene of its own that is not live, which is why no hooks run
  // in it.
  EXPECT_FALSE(board->scene().isLive());
  GameObject* root = board->root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Board");
  EXPECT_EQ(root->layer(), 3);
  ExpectVec3Near(root->transform().localPosition(), {1, 2, 3});
  ExpectVec3Near(root->transform().localEulerAngles(), {0, 90, 0});
  ExpectVec3Near(root->transform().localScale(), {2, 2, 2});

  GameObject* socket1 = board->scene().Find("Board/Sockets/Socket1");
  GameObject* socket2 = board->scene().Find("Board/Sockets/Socket2");
  GameObject* socket3 = board->scene().Find("Board/Sockets/Socket3");
  ASSERT_TRUE(socket1 && socket2 && socket3);
  const auto* holder1 = socket1->GetComponent<Holder>();
  // The reference must lead to the Body under this very socket, not to one of the same type under
  // another.
  EXPECT_EQ(holder1->socket.get(), socket1->transform().Find("Body")->gameObject().GetComponent<Body>());
  EXPECT_EQ(holder1->socket->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(holder1->needColor, COLOR::RED);
  EXPECT_TRUE(holder1->isAvailable);
  EXPECT_EQ(holder1->beat, beat);
  EXPECT_FALSE(socket2->activeSelf());
  // An object's active flag and a component's enabled flag are separate, so Socket2 is checked for
  // both.
  EXPECT_FALSE(socket2->GetComponent<Holder>()->enabled());
  EXPECT_EQ(socket2->GetComponent<Holder>()->needColor, COLOR::BLUE);
  EXPECT_EQ(socket3->GetComponent<Holder>()->next.get(), socket1);

  // The included fan takes the given name and position and keeps its own scale and parts.
  GameObject* fan = board->scene().Find("Board/Fan");
  ASSERT_NE(fan, nullptr);
  ExpectVec3Near(fan->transform().localPosition(), {0, 5, 0});
  ExpectVec3Near(fan->transform().localScale(), {0.5f, 0.5f, 0.5f});
  const auto* spinner = fan->GetComponent<Spinner>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->speed, 90.0f);
  // The fan's inner reference was written in its own file and must still reach its own blade after
  // being included in the board.
  EXPECT_EQ(spinner->blade.get(), fan->transform().Find("Blade")->gameObject().GetComponent<Body>());
  EXPECT_EQ(root->GetComponent<Watcher>()->mark.get(), fan);
  // Without a name the include keeps its root's own, with no "(Clone)".
  GameObject* second = board->scene().Find("Board/FanBase");
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->activeSelf());
  // The three are Sockets, Fan and FanBase, so neither include left an extra object beside them.
  EXPECT_EQ(root->transform().childCount(), 3);
}

// The parent is moved, turned and scaled so that local and world values differ. A copy that kept
// its world placement would then show other local values than {1, 2, 3}, {0, 90, 0} and {2, 2, 2}.
TEST_F(TemplateTest, CopiesKeepLocalValuesUnderAMovedTurnedScaledParent) {
  std::string error;
  const auto board = Load("board", &error);
  ASSERT_NE(board, nullptr) << error;
  Scene scene;
  GameObject* table = scene.CreateObject("Table");
  table->transform().SetLocalPosition({10, 0, -4});
  table->transform().SetLocalEulerAngles({0, 45, 30});
  table->transform().SetLocalScale({3, 3, 3});

  GameObject* copy = Instantiate(*board, &table->transform(), &scene);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Board(Clone)");
  EXPECT_EQ(copy->transform().parent(), &table->transform());
  EXPECT_EQ(copy->scene(), &scene);
  EXPECT_EQ(copy->layer(), 3);
  ExpectVec3Near(copy->transform().localPosition(), {1, 2, 3});
  ExpectVec3Near(copy->transform().localEulerAngles(), {0, 90, 0});
  ExpectVec3Near(copy->transform().localScale(), {2, 2, 2});
  // The world position follows from the parent: the local {1, 2, 3} taken through the table's
  // scale, rotation and position.
  ExpectVec3Near(copy->transform().position(), table->transform().TransformPoint({1, 2, 3}));
  // Children keep their names and their own local values.
  GameObject* fan = scene.Find("Table/Board(Clone)/Fan");
  ASSERT_NE(fan, nullptr);
  ExpectVec3Near(fan->transform().localPosition(), {0, 5, 0});
  ExpectVec3Near(fan->transform().localScale(), {0.5f, 0.5f, 0.5f});
  EXPECT_NE(scene.Find("Table/Board(Clone)/Sockets/Socket1/Body"), nullptr);
  EXPECT_FALSE(scene.Find("Table/Board(Clone)/Sockets/Socket2")->activeSelf());
  EXPECT_EQ(board->root()->transform().parent(), nullptr);  // the template is untouched
}

TEST_F(TemplateTest, EditingTheRawTemplateChangesLaterCopies) {
  std::string error;
  const auto board = Load("board", &error);
  ASSERT_NE(board, nullptr) << error;
  Scene scene;
  // Made before the edits, to show that a copy shares no state with the template: it must keep RED
  // and an active fan while the later copy gets BLUE and an inactive one.
  GameObject* before = Instantiate(*board, nullptr, &scene);

  board->scene().Find("Board/Sockets/Socket1")->GetComponent<Holder>()->needColor = COLOR::BLUE;
  board->scene().Find("Board/Fan")->SetActive(false);
  board->root()->transform().SetLocalPosition({7, 7, 7});

  GameObject* after = Instantiate(*board, nullptr, &scene);
  // Both copies are roots named "Board(Clone)", and a path search finds the first. The second is
  // therefore reached through its own transform below.
  EXPECT_EQ(scene.Find("Board(Clone)/Sockets/Socket1"), &before->transform().Find("Sockets/Socket1")->gameObject());
  EXPECT_EQ(before->transform().Find("Sockets/Socket1")->gameObject().GetComponent<Holder>()->needColor, COLOR::RED);
  EXPECT_TRUE(before->transform().Find("Fan")->gameObject().activeSelf());
  EXPECT_EQ(after->transform().Find("Sockets/Socket1")->gameObject().GetComponent<Holder>()->needColor, COLOR::BLUE);
  EXPECT_FALSE(after->transform().Find("Fan")->gameObject().activeSelf());
  ExpectVec3Near(after->transform().localPosition(), {7, 7, 7});
}

// The watcher stores what it saw while Awake ran, so these checks fail if references are wired,
// fields filled or the parent set only afterwards, even though the finished copy would look right.
TEST_F(TemplateTest, AwakeSeesWiredReferencesAndItsParent) {
  std::string error;
  const auto board = Load("board", &error);
  ASSERT_NE(board, nullptr) << error;
  Scene scene;
  GameObject* table = scene.CreateObject("Table");
  GameObject* copy = Instantiate(*board, &table->transform(), &scene);
  ASSERT_NE(copy, nullptr);
  const auto* watcher = copy->GetComponent<Watcher>();
  GameObject* body = &copy->transform().Find("Sockets/Socket1/Body")->gameObject();
  EXPECT_EQ(watcher->partnerAtAwake, body->GetComponent<Body>());
  EXPECT_TRUE(watcher->partnerColorAtAwake);
  EXPECT_EQ(watcher->markAtAwake, &copy->transform().Find("Fan")->gameObject());
  EXPECT_EQ(watcher->parentAtAwake, &table->transform());
  // Watcher is the only component on the board that writes to the journal, so one entry means one
  // Awake. The name in it shows that "(Clone)" had been added by then.
  EXPECT_EQ(journal, (std::vector<std::string>{"Board(Clone):Awake"}));
}

// The tree has a disabled component (A-off) and an inactive object (B) whose child B1 is itself
// active, to separate the three reasons a hook may or may not run.
TEST_F(TemplateTest, HooksRunDepthFirstOnlyForActiveObjectsOnceTheTreeIsBuilt) {
  const char* const text = R"({
    "name": "Root", "components": [ { "type": "Journal", "fields": { "label": "Root" } } ],
    "children": [
      { "name": "A", "components": [ { "type": "Journal", "fields": { "label": "A" } },
                                     { "type": "Journal", "enabled": false, "fields": { "label": "A-off" } } ],
        "children": [ { "name": "A1", "components": [ { "type": "Journal", "fields": { "label": "A1" } } ] } ] },
      { "name": "B", "active": false, "components": [ { "type": "Journal", "fields": { "label": "B" } } ],
        "children": [ { "name": "B1", "components": [ { "type": "Journal", "fields": { "label": "B1" } } ] } ] },
      { "name": "C", "components": [ { "type": "Journal", "fields": { "label": "C" } } ] } ] })";
  std::string error;
  const auto tmpl = ReadTemplateText(text, "inline/hooks", resolver, &error);
  ASSERT_NE(tmpl, nullptr) << error;
  EXPECT_TRUE(journal.empty());  // nothing wakes in a template

  Scene scene;
  GameObject* copy = Instantiate(*tmpl, nullptr, &scene);
  // Each component gets Awake and then OnEnable before the next one starts, and a parent comes
  // before its children. A-off wakes but is not enabled, as its object is active and only the
  // component is off. B1 stays silent because its parent B is inactive.
  EXPECT_EQ(journal, (std::vector<std::string>{"Root:Awake", "Root:OnEnable", "A:Awake", "A:OnEnable", "A-off:Awake",
                                               "A1:Awake", "A1:OnEnable", "C:Awake", "C:OnEnable"}));
  journal.clear();
  // Activating B gives it and B1 the hooks they missed, again parent first; objects that are
  // already awake do not get theirs a second time.
  copy->transform().Find("B")->gameObject().SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"B:Awake", "B:OnEnable", "B1:Awake", "B1:OnEnable"}));

  // An inactive template root gives an inactive copy that wakes nothing.
  journal.clear();
  tmpl->root()->SetActive(false);
  GameObject* hidden = Instantiate(*tmpl, nullptr, &scene);
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_TRUE(journal.empty());
}

// Fragments are searched for instead of comparing whole messages, because a message starts with
// the fixture's full path, which depends on where the tests lie.
TEST_F(TemplateTest, MalformedTemplatesFailWithOneMessageNamingFileAndPlace) {
  struct Case {
    const char* file;
    std::vector<std::string> fragments;
  };
  // In the two loop cases the chain starts with the first template asked of the resolver, not with
  // the file Load opens. Loading loop_a asks for loop_b, which asks for loop_a, which asks for
  // loop_b again, so the chain reads loop_b -> loop_a -> loop_b.
  const std::vector<Case> cases = {
      {"bad_enum",
       {"object 'Board/Sockets/Socket3', component 'Holder', field 'needColor': \"PURPLE\" is not one of NONE, RED, BLUE"}},
      {"bad_syntax", {": line 4, column 26: syntax error while parsing object key"}},
      {"unknown_component", {": object 'Board/Body', component 'Wobbler': no component type is registered under this name"}},
      {"unknown_field", {": object 'Board/Body', component 'Body', field 'colour': no such field (Body has color)"}},
      {"wrong_type", {": object 'Board/Socket', component 'Holder', field 'isAvailable': expected true or false, got \"yes\""}},
      {"dangling_ref",
       {": object 'Board/Sockets/Socket1', component 'Holder', field 'next': \"$ref\" 'Sockets/Socket9' names no object"}},
      {"unknown_member", {": object 'Board': unknown member 'colour'"}},
      {"missing_name", {": child 1 of 'Board/Sockets': missing \"name\""}},
      {"bad_transform", {": object 'Board/Pad', transform 'rotation[1]': expected a number, got \"ninety\""}},
      {"wrong_asset_kind", {": object 'Board/Socket', component 'Holder', field 'beat': asset 'Sprites/Coin' is a sprite, not a Beat"}},
      {"missing_include", {": object 'Board/Ghost': template 'templates/no_such_thing' is missing or could not be read"}},
      {"include_with_children", {": object 'Board/Fan': an included template cannot be given \"children\""}},
      {"self_include",
       {": object 'Mirror/Again': cannot include 'templates/self_include'",
        "template 'templates/self_include' includes itself (templates/self_include -> templates/self_include)"}},
      {"loop_a",
       {": object 'A/B': cannot include 'templates/loop_b'",
        "includes itself (templates/loop_b -> templates/loop_a -> templates/loop_b)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    EXPECT_EQ(Load(c.file, &error), nullptr);
    const std::string source = Fixture(std::string(c.file) + ".prefab.json").string();
    EXPECT_TRUE(error.starts_with(source + ":")) << error;
    for (const std::string& fragment : c.fragments) EXPECT_NE(error.find(fragment), std::string::npos) << error;
    // A nested failure, such as an include within an include, must still be reported on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // The failure leaves nothing behind: the good templates still load.
    std::string boardError;
    // Run after each case, so state left over from a failed read, such as an unfinished include
    // chain, would be caught beside the case that caused it.
    EXPECT_NE(Load("board", &boardError), nullptr) << boardError;
  }
  EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));  // every message went to the caller
}

// With a null error pointer the log is the only place the message can go. Both a fault in the
// content and a file that cannot be opened are tried.
TEST_F(TemplateTest, ReaderWithoutErrorStringLogsTheMessage) {
  EXPECT_EQ(Load("unknown_field", nullptr), nullptr);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "field 'colour': no such field"));
  EXPECT_EQ(ReadTemplateFile(Fixture("nothing_here.prefab.json"), resolver, nullptr), nullptr);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "nothing_here.prefab.json: cannot be opened"));
}

TEST_F(TemplateTest, InstantiateNeedsASceneToGoInto) {
  std::string error;
  const auto board = Load("board", &error);
  ASSERT_NE(board, nullptr) << error;
  // The current scene is global, so it is cleared here instead of trusting that earlier tests left
  // none.
  Scene::SetCurrent(nullptr);
  EXPECT_EQ(Instantiate(*board), nullptr);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Instantiate: no scene to put a copy of 'Board' in"));

  Scene scene;
  Scene::SetCurrent(&scene);
  GameObject* copy = Instantiate(*board);
  // Reset before the assertions, which may leave the test early; `scene` is a local and the
  // current scene must not go on pointing to it.
  Scene::SetCurrent(nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->scene(), &scene);
  EXPECT_EQ(scene.roots().size(), 1u);
}

// Roots keep the order of the file and, unlike copies made by Instantiate, get no "(Clone)", not
// even the included fan.
TEST_F(TemplateTest, SceneFileMakesRootsWithTheirOwnNames) {
  Scene scene;
  std::string error;
  ASSERT_TRUE(LoadSceneFile(Fixture("level.scene.json"), scene, resolver, &error)) << error;
  ASSERT_EQ(scene.roots().size(), 3u);
  EXPECT_EQ(scene.roots()[0]->gameObject().name(), "Canvas");
  EXPECT_EQ(scene.roots()[1]->gameObject().name(), "Manager");
  EXPECT_EQ(scene.roots()[2]->gameObject().name(), "Fan");
  const auto* watcher = scene.Find("Manager")->GetComponent<Watcher>();
  ASSERT_NE(watcher, nullptr);
  // A "/" reference reaches another root, in the live scene.
  EXPECT_EQ(watcher->markAtAwake, scene.Find("Canvas/Menu"));
  EXPECT_EQ(watcher->partnerAtAwake, scene.Find("Manager/Light")->GetComponent<Body>());
  EXPECT_NE(scene.Find("Fan/Blade"), nullptr);

  // Written out and loaded again, the scene comes back the same.
  const nlohmann::json written = WriteSceneJson(scene);
  Scene again;
  ASSERT_TRUE(LoadSceneJson(written, "written", again, resolver, &error)) << error;
  // Comparing the two JSON values covers whatever the writer puts out, but it cannot show a loss
  // that happens in both writes. The next check therefore follows a reference by pointer, and it
  // must lead into `again`, not back into the first scene.
  EXPECT_EQ(WriteSceneJson(again), written);
  EXPECT_EQ(again.Find("Manager")->GetComponent<Watcher>()->mark.get(), again.Find("Canvas/Menu"));
}

TEST_F(TemplateTest, FaultySceneFileLeavesTheSceneAsItWas) {
  Scene scene;
  // An object that is there beforehand shows both kinds of damage: a failed load that adds
  // objects, and one that clears the scene first.
  scene.CreateObject("Existing");
  struct Case {
    const char* json;
    const char* fragment;
  };
  // In the first and third cases a good object comes before the faulty one, so a loader that added
  // objects while still reading would leave "Fine" behind. The texts are all valid JSON; what is
  // wrong is their shape or content.
  const Case cases[] = {
      {R"({"objects": [{"name": "Fine"}, {"name": "Bad", "components": [{"type": "Body", "fields": {"color": 3}}]}]})",
       "level: object 'Bad', component 'Body', field 'color': expected [r, g, b]"},
      {R"({"objects": [{"name": "Fine", "components": [{"type": "Watcher", "fields": {"mark": {"$ref": "/Nowhere"}}}]}]})",
       "level: object 'Fine', component 'Watcher', field 'mark': \"$ref\" '/Nowhere' names no object"},
      {R"({"objects": [{"name": "Fine"}, 5]})", "level: objects[1]: expected an object, got 5"},
      {R"({"objects": {}})", "level: expected an array of objects"},
      {R"({"things": []})", "level: unknown member 'things'"},
      {R"([])", "level: expected {\"objects\": [...]}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    // The same scene serves all the cases, so the count of one root must hold after each failure.
    EXPECT_FALSE(LoadSceneJson(nlohmann::json::parse(c.json), "level", scene, resolver, &error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    ASSERT_EQ(scene.roots().size(), 1u);
    EXPECT_EQ(scene.roots()[0]->gameObject().name(), "Existing");
  }
}
