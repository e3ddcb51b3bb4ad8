/*
 * Checks how component fields travel between JSON templates, live objects and copies, using small
 * test components that are registered by name. The fixture registers them, reads template text
 * through a resolver with two known assets, and the tests then look at the resulting tree, at a
 * copy made by Instantiate, or at the JSON that WriteObjectTree produces. One template,
 * kEveryKind, and one checker, ExpectEveryKind, serve reading, copying and writing alike, so a new
 * kind of field has to be added to both as well as to Kinds. The registry and the log are shared
 * by the whole process, so the fixture clears the log history before each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/asset/TemplateReader.h"
#include "engine/asset/TemplateWriter.h"
#include "engine/base/Log.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/Instantiate.h"

using namespace engine;

namespace {

// The numbers have a gap on purpose of use: 0, 1 and 5 are valid while 2, 3 and 4 belong to no
// name. The tests need both sides of it, since 5 must read as BLUE and 3 must be refused even
// though it lies between valid values.
enum class Tint { NONE, RED, BLUE = 5 };
// Gives the name table behind EnumName, EnumFromName and the codec. Its order shows in the error
// texts, which list "NONE, RED, BLUE".
SJ_ENUM_NAMES(Tint, NONE, RED, BLUE)

// A pair of numbers written [min, max]: stands for the kinds later code adds on its own.
struct Span {
  float min = 0, max = 0;
};

// Stands in for an asset type that a field can point to. Kinds::clip accepts this type, so the
// resolver must return one for the field to be set.
class FakeClip final : public Asset {
 public:
  AssetKind kind() const override { return AssetKind::AudioClip; }
};

// Exists to be the wrong asset: the resolver finds it at "Sprites/Coin", yet a clip field must
// refuse it and say it is a sprite.
class FakeSprite final : public Asset {
 public:
  AssetKind kind() const override { return AssetKind::Sprite; }
};

class Probe : public Component {
 public:
  SJ_COMPONENT(Probe);
  int id = 0;
};

// Derives from Probe so that a Ref<Probe> can be tested with a more specific component, both when
// a reference names SpecialProbe and when it names no component.
class SpecialProbe : public Probe {
 public:
  SJ_COMPONENT(SpecialProbe);
  std::string extra;
};

// One field of every kind the registry reads.
class Kinds : public Component {
 public:
  SJ_COMPONENT(Kinds);
  int count = 0;
  // The narrow type makes the range check visible: 255 is accepted, while 256 and -1 must be
  // refused rather than wrapped.
  std::uint8_t small = 0;
  float ratio = 0;
  double precise = 0;
  bool flag = false;
  std::string label;
  Tint tint = Tint::NONE;
  std::vector<int> list;
  // A std::vector<bool> hands out proxy objects instead of bool references, so its elements cannot
  // be filled through a bool& as those of other vectors can. That makes it a case of its own
  // beside list.
  std::vector<bool> switches;
  std::array<float, 3> triple{};
  std::vector<std::vector<int>> grid;
  std::array<std::array<int, 2>, 2> square{};
  Color color;
  Vec3 offset{0, 0, 0};
  Vec2 uv{0, 0};
  // The three single references differ in what they resolve to: the object itself, a component on
  // it, or its transform. The same path "A/B" therefore yields an object for target and a
  // Transform for anchor.
  Ref<GameObject> target;
  Ref<Probe> probe;
  Ref<Transform> anchor;
  std::vector<Ref<Probe>> probes;
  std::shared_ptr<FakeClip> clip;
  Span span;
  int hidden() const { return hidden_; }

 private:
  int hidden_ = 0;  // reachable by the registration, which is a member
};

// Never registered: copies must go without it.
class Unlisted : public Component {};

}  // namespace

namespace engine {
// The specialization has to stand in a namespace that encloses the primary template, which is why
// the unnamed namespace is closed around it. It must also come before the registration of Kinds,
// the first code that needs a codec for Span.
template <>
struct FieldCodec<Span> {
  // Borrows the codec of a two-element float array, so the element count and number checks come
  // from there, then adds the rule that min may not exceed max. For [0.5, 2] it stores min 0.5 and
  // max 2; [2, 1] is refused; equal ends pass. On failure out keeps its old value, as it is
  // assigned after both checks.
  static bool Read(const nlohmann::json& in, Span& out, FieldReader& reader) {
    std::array<float, 2> pair{};
    // The array codec gets the same reader and has the chance to report its own failure, so no
    // second message is added here.
    if (!FieldCodec<std::array<float, 2>>::Read(in, pair, reader)) return false;
    if (pair[0] > pair[1]) return reader.Fail("min is above max");
    out = {pair[0], pair[1]};
    return true;
  }
  // Two plain numbers in braces become a JSON array, not an object, because the first entry is not
  // a string. The result is the same [min, max] form that Read takes.
  static nlohmann::json Write(const Span& value, const FieldWriter&) { return {value.min, value.max}; }
};
}  // namespace engine

namespace {

SJ_REGISTER_COMPONENT(Probe, "Probe") { fields.Add("id", &Probe::id); }

// The id is declared in Probe but is added here too, so that an entry of type SpecialProbe can set
// it: kEveryKind gives it 9.
SJ_REGISTER_COMPONENT(SpecialProbe, "SpecialProbe") {
  fields.Add("id", &SpecialProbe::id).Add("extra", &SpecialProbe::extra);
}

// The order of the Add calls is visible outside: the message for an unknown field lists the names
// in this order, and a test expects it to begin with count, small, ratio.
SJ_REGISTER_COMPONENT(Kinds, "Kinds") {
  fields.Add("count", &Kinds::count)
      .Add("small", &Kinds::small)
      .Add("ratio", &Kinds::ratio)
      .Add("precise", &Kinds::precise)
      .Add("flag", &Kinds::flag)
      .Add("label", &Kinds::label)
      .Add("tint", &Kinds::tint)
      .Add("list", &Kinds::list)
      .Add("switches", &Kinds::switches)
      .Add("triple", &Kinds::triple)
      .Add("grid", &Kinds::grid)
      .Add("square", &Kinds::square)
      .Add("color", &Kinds::color)
      .Add("offset", &Kinds::offset)
      .Add("uv", &Kinds::uv)
      .Add("target", &Kinds::target)
      .Add("probe", &Kinds::probe)
      .Add("anchor", &Kinds::anchor)
      .Add("probes", &Kinds::probes)
      .Add("clip", &Kinds::clip)
      .Add("span", &Kinds::span)
      .Add("hidden", &Kinds::hidden_);
}

// Root "Root" carries Kinds with every field set; A (with a Probe) holds B.
const char* const kEveryKind = R"({
  "name": "Root",
  "components": [
    { "type": "Kinds", "fields": {
        "count": -42, "small": 200, "ratio": 0.25, "precise": 1e-9, "flag": true, "label": "hi",
        "tint": "BLUE", "list": [1, 2, 3], "switches": [true, false, true], "triple": [1, 2.5, 3],
        "grid": [[1], [2, 3]], "square": [[1, 2], [3, 4]], "color": "#FF000080",
        "offset": [1, 2, 3], "uv": [0.5, 1],
        "target": {"$ref": "A/B"}, "probe": {"$ref": "A", "component": "Probe"},
        "anchor": {"$ref": "A/B"},
        "probes": [{"$ref": "A"}, null, {"$ref": "", "component": "SpecialProbe"}],
        "clip": {"$asset": "Audio/SFX/Coin"}, "span": [0.5, 2], "hidden": 7 } },
    { "type": "SpecialProbe", "fields": { "id": 9, "extra": "x" } }
  ],
  "children": [
    { "name": "A", "components": [ { "type": "Probe", "fields": { "id": 1 } } ],
      "children": [ { "name": "B" } ] }
  ]
})";

// Holds the two assets and the resolver that finds them. Tests that read templates should go
// through Read, which supplies both the resolver and the source name that error texts begin with.
class FieldRegistryTest : public ::testing::Test {
 protected:
  // Runs before each test, so the types are registered many times in one process. This relies on a
  // repeated registration under the same name changing nothing, which a test below confirms for
  // Kinds.
  void SetUp() override {
    RegisterEngineComponents();
    Probe::RegisterType();
    SpecialProbe::RegisterType();
    Kinds::RegisterType();
    // The paths must match the strings in the resolver: the writer is expected to give back
    // "Audio/SFX/Coin" for the clip, and reading that text again has to find the same asset.
    clip->SetPath("Audio/SFX/Coin");
    sprite->SetPath("Sprites/Coin");
    // Several tests provoke errors deliberately, so echoing is turned off to keep them out of the
    // test output. The history still records them, and the tests search it.
    Log::SetEcho(false);
    // One test counts error messages, so entries left by an earlier test would spoil its result.
    Log::ClearHistory();
  }
  // The echo setting belongs to the whole process; without this, later tests in the same program
  // would run silently.
  void TearDown() override { Log::SetEcho(true); }

  // Returns null when the text is refused. A caller that does not care for the reason may leave
  // error out, and the message then goes to a local string that is dropped on return.
  std::shared_ptr<Template> Read(const std::string& text, std::string* error = nullptr) {
    std::string ignored;
    return ReadTemplateText(text, "inline/kinds", resolver, error ? error : &ignored);
  }

  std::shared_ptr<FakeClip> clip = std::make_shared<FakeClip>();
  std::shared_ptr<FakeSprite> sprite = std::make_shared<FakeSprite>();
  // Captures this and looks at the members when called, so it returns the very objects the tests
  // compare against. An unknown path gives null, which the reader turns into "no asset at".
  AssetResolver resolver = [this](std::string_view path) -> std::shared_ptr<Asset> {
    if (path == "Audio/SFX/Coin") return clip;
    if (path == "Sprites/Coin") return sprite;
    return nullptr;
  };
};

// Every value of kEveryKind, on a tree read from it or copied from one.
void ExpectEveryKind(GameObject& root) {
  // Everything below is looked up from the given root, so the same checks prove that a copy refers
  // to its own objects and not to those of the template. The clip is left to the callers, since
  // the expected asset belongs to the fixture.
  const auto* kinds = root.GetComponent<Kinds>();
  // A fatal assertion returns from the function it stands in, which is why this helper has to
  // return void.
  ASSERT_NE(kinds, nullptr);
  GameObject* a = &root.transform().Find("A")->gameObject();
  GameObject* b = &root.transform().Find("A/B")->gameObject();
  EXPECT_EQ(kinds->count, -42);
  EXPECT_EQ(kinds->small, 200);
  EXPECT_FLOAT_EQ(kinds->ratio, 0.25f);
  EXPECT_DOUBLE_EQ(kinds->precise, 1e-9);
  EXPECT_TRUE(kinds->flag);
  EXPECT_EQ(kinds->label, "hi");
  EXPECT_EQ(kinds->tint, Tint::BLUE);
  EXPECT_EQ(kinds->list, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(kinds->switches, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(kinds->triple, (std::array<float, 3>{1, 2.5f, 3}));
  EXPECT_EQ(kinds->grid, (std::vector<std::vector<int>>{{1}, {2, 3}}));
  EXPECT_EQ(kinds->square, (std::array<std::array<int, 2>, 2>{{{1, 2}, {3, 4}}}));
  // The written colour is #FF000080: FF is 255/255 = 1 for red, and 80 is 128/255, about 0.502,
  // for alpha.
  EXPECT_EQ(kinds->color, (Color{1, 0, 0, 128.0f / 255.0f}));
  EXPECT_EQ(kinds->offset, Vec3(1, 2, 3));
  EXPECT_EQ(kinds->uv, Vec2(0.5f, 1));
  EXPECT_EQ(kinds->target.get(), b);
  EXPECT_EQ(kinds->probe.get(), a->GetComponent<Probe>());
  EXPECT_EQ(kinds->anchor.get(), &b->transform());
  // Fatal, because the lines below index the vector up to 2.
  ASSERT_EQ(kinds->probes.size(), 3u);
  // This reference names no component, so the element type Probe decides what is taken from object
  // A.
  EXPECT_EQ(kinds->probes[0].get(), a->GetComponent<Probe>());
  // A null entry keeps its place in the list, so the entry after it stays at index 2.
  EXPECT_EQ(kinds->probes[1].get(), nullptr);
  // An empty path means the root itself, and the named SpecialProbe is accepted because it is a
  // Probe.
  EXPECT_EQ(kinds->probes[2].get(), root.GetComponent<SpecialProbe>());
  EXPECT_EQ(kinds->span.min, 0.5f);
  EXPECT_EQ(kinds->span.max, 2.0f);
  EXPECT_EQ(kinds->hidden(), 7);
  const auto* special = root.GetComponent<SpecialProbe>();
  ASSERT_NE(special, nullptr);
  EXPECT_EQ(special->id, 9);
  EXPECT_EQ(special->extra, "x");
  EXPECT_EQ(a->GetComponent<Probe>()->id, 1);
}

}  // namespace

TEST_F(FieldRegistryTest, FindsTypesByNameAndByCppType) {
  FieldRegistry& registry = FieldRegistry::Instance();
  const ComponentType* kinds = registry.Find("Kinds");
  ASSERT_NE(kinds, nullptr);
  // Lookup by name, by template argument and by type_index must lead to one and the same record,
  // so comparing pointers is enough.
  EXPECT_EQ(registry.Find<Kinds>(), kinds);
  EXPECT_EQ(registry.Find(std::type_index(typeid(Kinds))), kinds);
  EXPECT_EQ(kinds->name(), "Kinds");
  EXPECT_NE(kinds->FindField("probes"), nullptr);
  EXPECT_EQ(kinds->FindField("nothing"), nullptr);
  // Create makes a component that is not attached to any object; the cast proves its real type
  // behind the base pointer.
  std::unique_ptr<Component> made = kinds->Create();
  EXPECT_NE(dynamic_cast<Kinds*>(made.get()), nullptr);
  EXPECT_EQ(registry.Find("Unlisted"), nullptr);
  EXPECT_EQ(registry.Find<Unlisted>(), nullptr);

  // The engine's own registration names the Transform, so references can ask for it; a
  // template still cannot list it among its components.
  const ComponentType* transform = registry.Find("Transform");
  ASSERT_NE(transform, nullptr);
  EXPECT_EQ(registry.Find<Transform>(), transform);
  std::string error;
  EXPECT_EQ(Read(R"({"name": "Root", "components": [{"type": "Transform"}]})", &error), nullptr);
  EXPECT_NE(error.find("component 'Transform': the transform is given by the object's \"transform\" member"),
            std::string::npos)
      << error;
}

TEST_F(FieldRegistryTest, RegisteringAgainIsHarmlessAndConflictsAreRefused) {
  FieldRegistry& registry = FieldRegistry::Instance();
  const ComponentType* kinds = registry.Find<Kinds>();
  // Taken before the repeat registration: if that ran the Add calls on the same record again, the
  // count would grow.
  const std::size_t fieldCount = kinds->fields().size();
  Kinds::RegisterType();
  EXPECT_EQ(registry.Register<Kinds>("Kinds"), kinds);
  EXPECT_EQ(kinds->fields().size(), fieldCount);

  // Same type under a second name. The refusal is a null result plus a logged error.
  EXPECT_EQ(registry.Register<Kinds>("Sorts"), nullptr);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "'Kinds' cannot be registered again as 'Sorts'"));
  // The opposite conflict: another type asking for a name already in use.
  EXPECT_EQ(registry.Register<Unlisted>("Kinds"), nullptr);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "the name 'Kinds' is taken"));
  // The refused calls must leave no trace. The registry outlives this test, so an Unlisted entry
  // left behind would also upset the test that relies on it being unregistered.
  EXPECT_EQ(registry.Find("Sorts"), nullptr);
  EXPECT_EQ(registry.Find<Unlisted>(), nullptr);
  EXPECT_EQ(registry.Find("Kinds"), kinds);
}

TEST_F(FieldRegistryTest, ReadsEveryKindOfValue) {
  std::string error;
  const auto tmpl = Read(kEveryKind, &error);
  ASSERT_NE(tmpl, nullptr) << error;
  ExpectEveryKind(*tmpl->root());
  // Compares the pointers, so the field must hold the object the resolver returned and not an
  // equal one.
  EXPECT_EQ(tmpl->root()->GetComponent<Kinds>()->clip, clip);
}

TEST_F(FieldRegistryTest, CopiesEveryKindOfValueWithReferencesIntoTheCopy) {
  const auto tmpl = Read(kEveryKind);
  ASSERT_NE(tmpl, nullptr);
  Scene scene;
  GameObject* copy = Instantiate(*tmpl, nullptr, &scene);
  ASSERT_NE(copy, nullptr);
  ExpectEveryKind(*copy);  // every reference checked against the copy's own objects
  const auto* kinds = copy->GetComponent<Kinds>();
  EXPECT_EQ(kinds->clip, clip);  // assets are shared, not copied
  // Passing ExpectEveryKind already ties target to the copy; this states directly that it is not
  // the template's own object.
  EXPECT_NE(kinds->target.get(), tmpl->root()->GetComponent<Kinds>()->target.get());
  EXPECT_EQ(kinds->target->scene(), &scene);
}

TEST_F(FieldRegistryTest, AcceptsTheOtherWrittenForms) {
  // The lambdas capture nothing, so they convert to plain function pointers and the table needs no
  // std::function.
  struct Case {
    const char* field;
    const char* json;
    bool (*holds)(const Kinds&);
  };
  // Some cases lean on the tree built below. The empty probe path works because the root has a
  // SpecialProbe, which counts as a Probe, and "/Root/A" starts from the name of the root while
  // "A" starts below it. A count of 3.0 passes because its value is whole, and a colour with three
  // numbers gets alpha 1.
  const Case cases[] = {
      {"tint", "5", [](const Kinds& k) { return k.tint == Tint::BLUE; }},
      {"count", "3.0", [](const Kinds& k) { return k.count == 3; }},
      {"small", "255", [](const Kinds& k) { return k.small == 255; }},
      {"color", "[0.5, 0.25, 1]", [](const Kinds& k) { return k.color == Color{0.5f, 0.25f, 1, 1}; }},
      {"color", "[0, 0, 0, 0]", [](const Kinds& k) { return k.color == Color::Clear(); }},
      {"color", "\"#00ff00\"", [](const Kinds& k) { return k.color == Color{0, 1, 0, 1}; }},
      {"target", "{\"$ref\": \"\"}", [](const Kinds& k) { return k.target.get() == &k.gameObject(); }},
      {"target", "{\"$ref\": \"/Root/A\", \"component\": \"Probe\"}",
       [](const Kinds& k) { return k.target.get() == &k.transform().Find("A")->gameObject(); }},
      {"target", "null", [](const Kinds& k) { return !k.target; }},
      {"anchor", "{\"$ref\": \"A\", \"component\": \"Transform\"}",
       [](const Kinds& k) { return k.anchor.get() == k.transform().Find("A"); }},
      {"probe", "{\"$ref\": \"\"}", [](const Kinds& k) { return k.probe.get() == k.gameObject().GetComponent<SpecialProbe>(); }},
      {"clip", "null", [](const Kinds& k) { return k.clip == nullptr; }},
      {"list", "[]", [](const Kinds& k) { return k.list.empty(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + ": " + c.json);
    // The raw string ends in an opening quote that the field name continues, so the first case
    // becomes "tint": 5 inside the fields of Kinds.
    const std::string text = std::string(R"({"name": "Root", "components": [{"type": "SpecialProbe"}, {"type": "Kinds", "fields": {")") +
                             c.field + "\": " + c.json + R"(}}], "children": [{"name": "A", "components": [{"type": "Probe"}]}]})";
    std::string error;
    const auto tmpl = Read(text, &error);
    ASSERT_NE(tmpl, nullptr) << error;
    EXPECT_TRUE(c.holds(*tmpl->root()->GetComponent<Kinds>()));
  }
}

TEST_F(FieldRegistryTest, RefusesValuesOfTheWrongKindNamingTheField) {
  struct Case {
    const char* field;
    const char* json;
    const char* message;  // what follows "field '"
  };
  // An index in the path points to the element at fault: in [[1], [2, 2.5]] the bad value is the
  // second entry of the second list, hence grid[1][1]. 3000000000 is above the int limit of
  // 2147483647, and 1e300 is a valid double that does not fit a float.
  const Case cases[] = {
      {"count", "2.5", "count': 2.5 is not an integer"},
      {"count", "3000000000", "count': 3000000000 is out of range (-2147483648..2147483647)"},
      {"count", "\"3\"", "count': expected an integer, got \"3\""},
      {"small", "-1", "small': -1 is out of range (0..255)"},
      {"small", "256", "small': 256 is out of range (0..255)"},
      {"ratio", "\"fast\"", "ratio': expected a number, got \"fast\""},
      {"ratio", "1e300", "ratio': 1e+300 is out of range"},
      {"flag", "1", "flag': expected true or false, got 1"},
      {"label", "5", "label': expected a string, got 5"},
      {"tint", "\"PURPLE\"", "tint': \"PURPLE\" is not one of NONE, RED, BLUE"},
      {"tint", "3", "tint': 3 is not one of NONE=0, RED=1, BLUE=5"},
      {"tint", "true", "tint': expected one of NONE, RED, BLUE, got true"},
      {"list", "{}", "list': expected an array, got {}"},
      {"list", "[1, \"x\"]", "list[1]': expected an integer, got \"x\""},
      {"switches", "[true, 0]", "switches[1]': expected true or false, got 0"},
      {"triple", "[1, 2]", "triple': expected 3 elements, got 2"},
      {"grid", "[[1], [2, 2.5]]", "grid[1][1]': 2.5 is not an integer"},
      {"square", "[[1, 2], [3]]", "square[1]': expected 2 elements, got 1"},
      {"color", "[1, 0]", "color': expected [r, g, b], [r, g, b, a] or \"#RRGGBB\", got [1,0]"},
      {"color", "[1, 2, 0]", "color[1]': 2 is outside 0..1"},
      {"color", "\"#12345\"", "color': \"#12345\" is not #RRGGBB or #RRGGBBAA"},
      {"color", "\"#GG0000\"", "color': \"#GG0000\" is not #RRGGBB or #RRGGBBAA"},
      {"offset", "[1, 2]", "offset': expected [x, y, z], got [1,2]"},
      {"offset", "[1, \"2\", 3]", "offset[1]': expected a number, got \"2\""},
      {"uv", "5", "uv': expected [x, y], got 5"},
      {"target", "{\"$ref\": \"Nope\"}", "target': \"$ref\" 'Nope' names no object"},
      {"target", "\"A\"", "target': expected {\"$ref\": \"path\"} or null, got \"A\""},
      {"target", "{\"$ref\": \"A\", \"comp\": 1}", "target': unknown member 'comp' in a reference"},
      {"target", "{\"$ref\": \"A\", \"component\": \"Kinds\"}", "target': object 'A' has no Kinds"},
      {"probe", "{\"$ref\": \"\"}", "probe': the root object has no Probe"},
      {"probe", "{\"$ref\": \"A\", \"component\": \"Transform\"}", "probe': component 'Transform' is not a Probe"},
      {"probe", "{\"$ref\": \"A\", \"component\": \"Wobble\"}",
       "probe': \"component\": no component type is registered as 'Wobble'"},
      {"probes", "[{\"$ref\": \"A\"}, {\"$ref\": \"Gone\"}]", "probes[1]': \"$ref\" 'Gone' names no object"},
      {"clip", "{\"$asset\": \"Audio/Missing\"}", "clip': no asset at 'Audio/Missing'"},
      {"clip", "{\"$asset\": \"Sprites/Coin\"}", "clip': asset 'Sprites/Coin' is a sprite, not a FakeClip"},
      {"clip", "\"Audio/SFX/Coin\"", "clip': expected {\"$asset\": \"path\"} or null, got \"Audio/SFX/Coin\""},
      {"span", "[2, 1]", "span': min is above max"},
      {"nonsense", "1", "nonsense': no such field (Kinds has count, small, ratio"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + ": " + c.json);
    // Kinds sits on Slot instead of the root here, so the message has to carry the full path
    // Root/Slot. The root has no Probe of its own, which is what makes the empty probe path fail.
    const std::string text = std::string(R"({"name": "Root", "children": [{"name": "A", "components": [{"type": "Probe"}]},
        {"name": "Slot", "components": [{"type": "Kinds", "fields": {")") +
                             c.field + "\": " + c.json + "}}]}]}";
    std::string error;
    EXPECT_EQ(Read(text, &error), nullptr);
    // Searches for a part of the message instead of comparing the whole, since the case for an
    // unknown field gives just the start of the list of names.
    EXPECT_NE(error.find(std::string("inline/kinds: object 'Root/Slot', component 'Kinds', field '") + c.message),
              std::string::npos)
        << error;
  }
  // A reference found relative to the tree root, not to the object holding the field.
  EXPECT_NE(Read(R"({"name": "Root", "children": [{"name": "A", "components": [{"type": "Probe"}]},
        {"name": "Slot", "components": [{"type": "Kinds", "fields": {"probe": {"$ref": "A"}}}]}]})"),
            nullptr);
}

TEST_F(FieldRegistryTest, CopyOfLiveObjectsKeepsReferencesThatLeaveTheTree) {
  Scene scene;
  // World holds Inner and Outside, and Inner holds Part. Copying Inner alone therefore puts Part
  // inside the copied tree and leaves Outside beyond it.
  GameObject* world = scene.CreateObject("World");
  GameObject* inner = scene.CreateObject("Inner", &world->transform());
  GameObject* part = scene.CreateObject("Part", &inner->transform());
  GameObject* outside = scene.CreateObject("Outside", &world->transform());
  auto* outsideProbe = outside->AddComponent<Probe>();
  auto* partProbe = part->AddComponent<Probe>();
  auto* kinds = inner->AddComponent<Kinds>();
  kinds->target = outside;
  kinds->probe = partProbe;
  // One list mixes both kinds of reference, so each element must be decided on its own: the first
  // stays as it is, the second moves to the copy.
  kinds->probes = {outsideProbe, partProbe};
  kinds->anchor = &part->transform();

  GameObject* copy = Instantiate(*inner, &world->transform(), &scene);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Inner(Clone)");
  const auto* copied = copy->GetComponent<Kinds>();
  GameObject* copiedPart = &copy->transform().Find("Part")->gameObject();
  EXPECT_EQ(copied->target.get(), outside);
  EXPECT_EQ(copied->probe.get(), copiedPart->GetComponent<Probe>());
  EXPECT_NE(copied->probe.get(), partProbe);
  EXPECT_EQ(copied->probes[0].get(), outsideProbe);
  EXPECT_EQ(copied->probes[1].get(), copiedPart->GetComponent<Probe>());
  EXPECT_EQ(copied->anchor.get(), &copiedPart->transform());
  // The original is untouched.
  EXPECT_EQ(kinds->probe.get(), partProbe);

  // Written out, the inside reference is relative and the outside one a scene path.
  const nlohmann::json written = WriteObjectTree(*inner);
  // Indexing a const JSON value does not insert a missing key, so the key must be there. Kinds is
  // the only component added to Inner and thus the first entry.
  const nlohmann::json& fields = written["components"][0]["fields"];
  // Outside is not below Inner, so no relative path can reach it and the leading slash marks a
  // path from the top of the scene. No component is named, since the field refers to an object.
  EXPECT_EQ(fields["target"], (nlohmann::json{{"$ref", "/World/Outside"}}));
  EXPECT_EQ(fields["probe"], (nlohmann::json{{"$ref", "Part"}, {"component", "Probe"}}));
  EXPECT_EQ(fields["anchor"], (nlohmann::json{{"$ref", "Part"}, {"component", "Transform"}}));
}

TEST_F(FieldRegistryTest, WrittenTreeReadsBackTheSame) {
  const auto tmpl = Read(kEveryKind);
  ASSERT_NE(tmpl, nullptr);
  const nlohmann::json written = WriteObjectTree(*tmpl->root());
  const nlohmann::json& fields = written["components"][0]["fields"];
  EXPECT_EQ(fields["tint"], "BLUE");
  EXPECT_EQ(fields["target"], (nlohmann::json{{"$ref", "A/B"}}));
  // The type written is that of the component found, SpecialProbe, not the Probe that the field
  // declares. The empty path stands for the root.
  EXPECT_EQ(fields["probes"][2], (nlohmann::json{{"$ref", ""}, {"component", "SpecialProbe"}}));
  EXPECT_EQ(fields["clip"], (nlohmann::json{{"$asset", "Audio/SFX/Coin"}}));

  std::string error;
  // Takes the JSON value directly, without turning it into text first.
  const auto again = ReadTemplate(written, "inline/written", resolver, &error);
  ASSERT_NE(again, nullptr) << error;
  ExpectEveryKind(*again->root());
  // Writing the reread tree must give identical JSON, which also covers details that
  // ExpectEveryKind does not look at, such as the clip.
  EXPECT_EQ(WriteObjectTree(*again->root()), written);
}

TEST_F(FieldRegistryTest, EnabledFlagIsReadAndCopied) {
  const auto tmpl = Read(R"({"name": "Root", "components": [{"type": "Probe", "enabled": false},
                                                           {"type": "Kinds", "enabled": true}]})");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_FALSE(tmpl->root()->GetComponent<Probe>()->enabled());
  Scene scene;
  GameObject* copy = Instantiate(*tmpl, nullptr, &scene);
  EXPECT_FALSE(copy->GetComponent<Probe>()->enabled());
  EXPECT_TRUE(copy->GetComponent<Kinds>()->enabled());
  // Components are written in the order the template listed them, so index 0 is the disabled
  // Probe.
  EXPECT_EQ(WriteObjectTree(*copy)["components"][0]["enabled"], false);

  std::string error;
  // The enabled flag belongs to the component entry and not to its fields, so the error says
  // member where other messages say field.
  EXPECT_EQ(Read(R"({"name": "Root", "components": [{"type": "Probe", "enabled": "no"}]})", &error), nullptr);
  EXPECT_NE(error.find("object 'Root', component 'Probe', member 'enabled': expected true or false"), std::string::npos)
      << error;
}

TEST_F(FieldRegistryTest, UnregisteredComponentIsLeftOutOfCopiesWithOneError) {
  Scene scene;
  GameObject* root = scene.CreateObject("Rack");
  // The unregistered type is placed twice, here and on Shelf, so that the count below can show
  // that a single copy reports it once.
  root->AddComponent<Unlisted>();
  root->AddComponent<Probe>()->id = 4;
  GameObject* shelf = scene.CreateObject("Shelf", &root->transform());
  shelf->AddComponent<Unlisted>();

  GameObject* copy = Instantiate(*root, nullptr, &scene);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Unlisted>(), nullptr);
  EXPECT_EQ(copy->GetComponent<Probe>()->id, 4);
  // Shelf has no other component, yet the object itself must still be copied.
  EXPECT_NE(copy->transform().Find("Shelf"), nullptr);
  std::size_t errors = 0;
  for (const LogMessage& message : Log::History()) {
    if (message.level == LogLevel::Error && message.text.find("'Unlisted'") != std::string::npos) ++errors;
  }
  // Two components were dropped but one message is expected, and it names Rack, the root of the
  // copied tree.
  EXPECT_EQ(errors, 1u);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "component 'Unlisted' on 'Rack' is not registered"));
}

// Needs no fixture, because the enum functions work from the name table alone without any
// registered component.
TEST(FieldRegistryEnumNames, NamesAndNumbersComeFromTheTable) {
  EXPECT_EQ(EnumName(Tint::BLUE), "BLUE");
  // A value outside the table gives an empty name, so a caller can tell it from a real one.
  EXPECT_EQ(EnumName(static_cast<Tint>(3)), "");
  EXPECT_EQ(EnumFromName<Tint>("RED"), Tint::RED);
  // Names are matched with their case.
  EXPECT_EQ(EnumFromName<Tint>("red"), std::nullopt);
  EXPECT_EQ(EnumFromNumber<Tint>(5), Tint::BLUE);
  // 2 lies in the gap between RED and BLUE, so being below the highest number is not enough.
  EXPECT_EQ(EnumFromNumber<Tint>(2), std::nullopt);
  EXPECT_EQ(EnumNameList<Tint>(), "NONE, RED, BLUE");
}
