/*
 * Builds object trees from parsed JSON in two passes. BuildObject first walks a tree depth-first,
 * making objects and components and queueing the components' fields; ReadFields then works through
 * the queue once the objects exist. An included template is fetched through the resolver, which
 * may come back into this reader on the same thread, so the include chain and the last failure
 * text live in thread-local state outside any one TreeBuilder. A builder stops at its first fault
 * and keeps it in error_, which the public functions pass to Report.
 */
#include "engine/asset/TemplateReader.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <optional>
#include <span>
#include <string_view>
#include <sstream>
#include <vector>

#include "engine/asset/JsonText.h"
#include "engine/base/Log.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/Instantiate.h"

namespace engine {
namespace {

using nlohmann::json;

// Template paths being resolved on this thread, outermost first: asking for one of them again
// would include a template in itself forever.
thread_local std::vector<std::string> includeStack;
// The message of a reader that failed while another was including it, so the includer can say
// why instead of a bare "not found".
thread_local std::string includeFailure;

// Keeps includeStack balanced even when the resolver throws.
class IncludeScope {
 public:
  // Clearing here drops the text an earlier include left, so a message found after this resolve
  // comes from this path or from something it included.
  explicit IncludeScope(const std::string& path) {
    includeStack.push_back(path);
    includeFailure.clear();
  }
  ~IncludeScope() { includeStack.pop_back(); }
  // A copy would pop the stack a second time when it is destroyed.
  IncludeScope(const IncludeScope&) = delete;
  IncludeScope& operator=(const IncludeScope&) = delete;
};

bool Report(std::string message, std::string* error) {
  // Must come before the move below, which may empty `message`. If 'a' includes a broken 'b', b's
  // message is stored here and then becomes the end of a's own "cannot include 'b': ..." message.
  if (!includeStack.empty()) includeFailure = message;
  if (error) {
    *error = std::move(message);
  } else {
    Log::Error(message);
  }
  return false;
}

// "name, active, layer" for messages about unknown members.
std::string Join(std::span<const std::string_view> names) {
  std::string joined;
  for (const std::string_view name : names) {
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  return joined;
}

// Where in the document a fault lies, put into words only when there is a fault: building the
// words for every object and component cost more than reading them.
struct Spot {
  // A node before its object is made: the root ("the root object", "objects[2]"), or child
  // `child` of `parent`, or, once its name is known, `name` under `parent`.
  std::string_view root{};
  const GameObject* parent = nullptr;
  std::size_t child = 0;
  const std::string* name = nullptr;
  // Once made: the object, and perhaps a component of it, by type name or by its place in the
  // object's list.
  const GameObject* object = nullptr;
  const std::string* component = nullptr;
  std::optional<std::size_t> componentIndex{};

  static Spot Of(const GameObject& made) { return {.object = &made}; }
  // Stores the address of `type`, not a copy, so the string must outlive the returned Spot.
  Spot Component(const std::string& type) const {
    Spot at = *this;
    at.component = &type;
    return at;
  }
  Spot ComponentAt(std::size_t index) const {
    Spot at = *this;
    at.componentIndex = index;
    return at;
  }

  // The most exact knowledge wins: a made object, then a name, then a child index, then the root
  // words. Under a parent at path Canvas, child 2 is "child 2 of 'Canvas'" until its name Title is
  // read, then "object 'Canvas/Title'". Indexes count from 0, and a component's type name is
  // preferred to its index.
  std::string Describe() const {
    if (object) {
      std::string words = "object '" + object->path() + "'";
      if (component) return words + ", component '" + *component + "'";
      if (componentIndex) return words + ", component " + std::to_string(*componentIndex);
      return words;
    }
    const std::string under = parent ? parent->path() : "";
    if (name) return "object '" + (parent ? under + "/" : "") + *name + "'";
    if (parent) return "child " + std::to_string(child) + " of '" + under + "'";
    return std::string(root);
  }
};

class TreeBuilder {
 public:
  // The source name, the scene and the resolver are only referred to, so all three must outlive
  // the builder.
  TreeBuilder(std::string_view source, Scene& scene, const AssetResolver& assets)
      : source_(source), scene_(scene), assets_(assets) {}

  // First every tree (AddTree), then the fields of all of them (ReadFields).
  bool AddTree(const json& node, std::string_view position) {
    // With no parent and no tree root, the object built becomes a root of the scene and the tree
    // root for everything below it.
    return BuildObject(node, nullptr, nullptr, Spot{.root = position}) != nullptr;
  }
  const std::string& error() const { return error_; }

  // After every object exists, so references may point anywhere in the document.
  bool ReadFields() {
    // Each component gets a reader bound to the root of its own tree, not to its own object. The
    // first unknown or unreadable field ends the pass, with the earlier ones already written.
    for (const PendingFields& pending : pending_) {
      FieldReader reader(pending.treeRoot, &scene_, &assets_);
      const Spot where = Spot::Of(pending.component->gameObject()).Component(pending.type->name());
      for (const auto& [key, value] : pending.fields->items()) {
        const FieldBase* field = pending.type->FindField(key);
        if (!field) {
          const std::string known = pending.type->FieldNames();
          return Fail(where.Describe() + ", field '" + key + "'",
                      "no such field (" + pending.type->name() + (known.empty() ? " has none)" : " has " + known + ")"));
        }
        // One reader serves all the fields of a component, so what the previous field left in it
        // is dropped first.
        reader.Clear();
        if (!field->Read(value, *pending.component, reader)) {
          return Fail(where.Describe() + ", field '" + key + reader.location() + "'", reader.error());
        }
      }
    }
    return true;
  }

 private:
  // What the second pass needs to fill one component. Nothing here is owned: the objects belong to
  // the scene, and `fields` points into the caller's document, which must stay alive and unchanged
  // until ReadFields has run.
  struct PendingFields {
    Component* component;
    const ComponentType* type;
    const json* fields;
    GameObject* treeRoot;
  };

  bool Fail(const std::string& where, const std::string& message) {
    error_ = std::string(source_) + ": " + where + ": " + message;
    return false;
  }
  bool Fail(const Spot& where, const std::string& message) { return Fail(where.Describe(), message); }
  // Fail for functions that return an object: it records the message and gives null, so a caller
  // can leave in one statement.
  GameObject* Missing(const Spot& where, const std::string& message) {
    Fail(where, message);
    return nullptr;
  }

  // Makes one object and everything below it, or returns null with the fault recorded. A failure
  // part way leaves what was already built in the scene, so callers must discard that scene.
  // `where` is taken by value because it grows more exact as the name, and then the object, become
  // known.
  GameObject* BuildObject(const json& node, Transform* parent, GameObject* treeRoot, Spot where) {
    if (!node.is_object()) return Missing(where, "expected an object, got " + field_detail::Describe(node));
    const auto name = node.find("name");
    const auto include = node.find("template");
    if (name != node.end() && !name->is_string()) {
      return Missing(where, "\"name\" must be a string, got " + field_detail::Describe(*name));
    }
    if (name == node.end() && include == node.end()) return Missing(where, "missing \"name\"");
    if (name != node.end()) where.name = &name->get_ref<const std::string&>();
    if (!CheckMembers(node, include != node.end(), where)) return nullptr;

    // In the plain case `name` is sure to be there, as a node with neither a name nor a template
    // was refused above.
    GameObject* object = include != node.end() ? Include(*include, parent, where)
                                               : scene_.CreateObject(name->get<std::string>(), parent);
    if (!object) return nullptr;
    // A plain object was created with its name. A copy is renamed only when the node gives a name,
    // and otherwise keeps the one it came with.
    if (include != node.end() && name != node.end()) object->SetName(name->get<std::string>());
    where = Spot::Of(*object);
    // The topmost object has no tree root yet and serves as its own; deeper ones pass on the one
    // they were given.
    GameObject& root = treeRoot ? *treeRoot : *object;

    if (const auto layer = node.find("layer"); layer != node.end()) {
      int value = 0;
      if (!ReadMember<int>(*layer, value, where, "member 'layer")) return nullptr;
      object->SetLayer(value);
    }
    if (const auto transform = node.find("transform"); transform != node.end()) {
      if (!ReadTransform(*transform, object->transform(), where)) return nullptr;
    }
    // Only plain objects get past this point with components or children, since CheckMembers
    // refuses both beside "template".
    if (const auto components = node.find("components"); components != node.end()) {
      if (!ReadComponents(*components, *object, root, where)) return nullptr;
    }
    if (const auto children = node.find("children"); children != node.end()) {
      if (!children->is_array()) {
        return Missing(where, "\"children\" must be an array, got " + field_detail::Describe(*children));
      }
      for (std::size_t i = 0; i < children->size(); ++i) {
        if (!BuildObject((*children)[i], &object->transform(), &root, Spot{.parent = object, .child = i})) {
          return nullptr;
        }
      }
    }
    if (const auto active = node.find("active"); active != node.end()) {
      bool value = true;
      if (!ReadMember<bool>(*active, value, where, "member 'active")) return nullptr;
      object->SetActive(value);
    }
    return object;
  }

  // Refuses members that would otherwise be ignored in silence, such as a misspelt name. With
  // "template" present the shorter list applies, and "components" or "children" get a message of
  // their own because they would be valid on a plain object.
  bool CheckMembers(const json& node, bool included, const Spot& where) {
    static constexpr std::string_view plain[] = {"name", "active", "layer", "transform", "components", "children"};
    static constexpr std::string_view copy[] = {"template", "name", "active", "layer", "transform"};
    const std::span<const std::string_view> known = included ? std::span<const std::string_view>(copy) : plain;
    for (const auto& [key, value] : node.items()) {
      if (std::find(known.begin(), known.end(), key) != known.end()) continue;
      if (included && (key == "components" || key == "children")) {
        return Fail(where, "an included template cannot be given \"" + key + "\"");
      }
      return Fail(where, "unknown member '" + key + "' (an object has " + Join(known) + ")");
    }
    return true;
  }

  // A plain value outside any component; `what` and `whose` are "member 'layer'" or
  // "transform '" and "scale" without the closing quote.
  template <class T>
  bool ReadMember(const json& in, T& out, const Spot& where, std::string_view what, std::string_view whose = {}) {
    // No root, scene or resolver is passed: the values read this way are int, bool and Vec3, none
    // of which refers to an object or asset.
    FieldReader reader(nullptr, nullptr, nullptr);
    if (FieldCodec<T>::Read(in, out, reader)) return true;
    // The reader's location goes inside the quotes, which is why callers leave theirs open:
    // "transform '", "scale" and a location of "[1]" would give "transform 'scale[1]'".
    return Fail(where.Describe() + ", " + std::string(what) + std::string(whose) + reader.location() + "'",
                reader.error());
  }

  // Only the members given are set: an included template keeps the rest of its own placement.
  bool ReadTransform(const json& in, Transform& transform, const Spot& where) {
    if (!in.is_object()) return Fail(where, "\"transform\" must be an object, got " + field_detail::Describe(in));
    for (const auto& [key, value] : in.items()) {
      Vec3 vector{0, 0, 0};
      if (key != "position" && key != "rotation" && key != "scale") {
        return Fail(where.Describe() + ", transform", "unknown member '" + key + "' (it has position, rotation, scale)");
      }
      if (!ReadMember<Vec3>(value, vector, where, "transform '", key)) return false;
      if (key == "position") transform.SetLocalPosition(vector);
      if (key == "rotation") transform.SetLocalEulerAngles(vector);
      if (key == "scale") transform.SetLocalScale(vector);
    }
    return true;
  }

  bool ReadComponents(const json& list, GameObject& object, GameObject& treeRoot, const Spot& where) {
    if (!list.is_array()) return Fail(where, "\"components\" must be an array, got " + field_detail::Describe(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& entry = list[i];
      // Until the type name has been read, a fault can only be placed by the entry's index; `here`
      // below uses the name instead.
      const Spot position = where.ComponentAt(i);
      if (!entry.is_object()) return Fail(position, "expected an object, got " + field_detail::Describe(entry));
      const auto typeName = entry.find("type");
      if (typeName == entry.end()) return Fail(position, "missing \"type\"");
      if (!typeName->is_string()) {
        return Fail(position, "\"type\" must be a type name, got " + field_detail::Describe(*typeName));
      }
      const std::string& name = typeName->get_ref<const std::string&>();
      const Spot here = where.Component(name);
      for (const auto& [key, value] : entry.items()) {
        if (key != "type" && key != "enabled" && key != "fields") {
          return Fail(here, "unknown member '" + key + "' (a component has type, enabled, fields)");
        }
      }
      const ComponentType* type = FieldRegistry::Instance().Find(name);
      if (!type) return Fail(here, "no component type is registered under this name");
      // Each object already has its transform, so a second one must not be added through the
      // component list.
      if (type->type() == std::type_index(typeid(Transform))) {
        return Fail(here, "the transform is given by the object's \"transform\" member");
      }
      if (!type->creatable()) return Fail(here, "this type cannot be made from a template (no default constructor)");
      std::unique_ptr<Component> component = type->Create();
      // Set before the component is attached, so the object receives it in its final state.
      if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
        bool value = true;
        if (!ReadMember<bool>(*enabled, value, here, "member 'enabled")) return false;
        component->SetEnabled(value);
      }
      Component* attached = object.AddComponent(std::move(component));
      if (const auto fields = entry.find("fields"); fields != entry.end()) {
        if (!fields->is_object()) return Fail(here, "\"fields\" must be an object, got " + field_detail::Describe(*fields));
        // Only queued here, because a reference in these fields may point to an object that is not
        // built yet. The pointer leads to the JSON value inside the document, not to the local
        // iterator.
        pending_.push_back({attached, type, &*fields, &treeRoot});
      }
    }
    return true;
  }

  GameObject* Include(const json& reference, Transform* parent, const Spot& where) {
    if (!reference.is_string()) {
      return Missing(where, "\"template\" must be a template path, got " + field_detail::Describe(reference));
    }
    const std::string& path = reference.get_ref<const std::string&>();
    // The chain starts at the earlier use of the path, leaving out what led to it. With b and a on
    // the stack and a asking for b again, the message ends in "(b -> a -> b)".
    const auto loop = std::find(includeStack.begin(), includeStack.end(), path);
    if (loop != includeStack.end()) {
      std::string chain;
      for (auto step = loop; step != includeStack.end(); ++step) chain += *step + " -> ";
      return Missing(where, "template '" + path + "' includes itself (" + chain + path + ")");
    }
    if (!assets_) return Missing(where, "no asset resolver to find template '" + path + "'");
    std::shared_ptr<Asset> asset;
    {
      // The scope covers just the resolver call, during which a nested reader sees this path on
      // the stack. Its destructor leaves includeFailure alone, so the text can still be read
      // below.
      IncludeScope scope(path);
      asset = assets_(path);
    }
    if (!asset) {
      if (!includeFailure.empty()) return Missing(where, "cannot include '" + path + "': " + includeFailure);
      return Missing(where, "template '" + path + "' is missing or could not be read");
    }
    // The resolver returns assets of any kind, so a path that leads to something other than a
    // template is told apart here from one that is missing.
    const auto included = std::dynamic_pointer_cast<Template>(asset);
    if (!included) {
      return Missing(where, "'" + path + "' is a " + AssetKindName(asset->kind()) + ", not a template");
    }
    if (!included->root()) return Missing(where, "template '" + path + "' is empty");
    // The name, layer and transform given beside "template" are applied to this copy. Applied to
    // the shared template, they would change every copy made from it later.
    const std::vector<GameObject*> copies = InstantiateTrees({included->root()}, parent, scene_);
    if (copies.empty()) return Missing(where, "template '" + path + "' could not be copied");
    return copies.front();
  }

  std::string_view source_;
  Scene& scene_;
  const AssetResolver& assets_;
  std::vector<PendingFields> pending_;
  std::string error_;
};

}  // namespace

// Trees built before a fault stay in `into`, so a caller that needs all or nothing must pass a
// scene it can throw away, as LoadSceneJson does with its staging scene.
bool ReadObjectTrees(const json& trees, std::string_view sourceName, Scene& into, const AssetResolver& assets,
                     std::string* error) {
  try {
    if (!trees.is_array()) {
      return Report(std::string(sourceName) + ": expected an array of objects, got " + field_detail::Describe(trees),
                    error);
    }
    TreeBuilder builder(sourceName, into, assets);
    for (std::size_t i = 0; i < trees.size(); ++i) {
      // The position text is a temporary that lives only for this call, so the builder must not
      // keep a Spot made from it.
      if (!builder.AddTree(trees[i], "objects[" + std::to_string(i) + "]")) return Report(builder.error(), error);
    }
    // Runs once after the last tree, so a field in the first tree can refer to an object in a
    // later one.
    if (!builder.ReadFields()) return Report(builder.error(), error);
    return true;
  } catch (const std::exception& failure) {
    // A component constructor or the resolver threw: still one message, never an escape.
    return Report(std::string(sourceName) + ": " + failure.what(), error);
  }
}

std::shared_ptr<Template> ReadTemplate(const json& document, std::string_view sourceName, const AssetResolver& assets,
                                       std::string* error) {
  try {
    auto result = std::make_shared<Template>();
    TreeBuilder builder(sourceName, result->scene(), assets);
    // ReadFields runs only if the tree was built. On failure the half-built template goes away
    // with `result`, together with its scene.
    if (!builder.AddTree(document, "the root object") || !builder.ReadFields()) {
      Report(builder.error(), error);
      return nullptr;
    }
    return result;
  } catch (const std::exception& failure) {
    Report(std::string(sourceName) + ": " + failure.what(), error);
    return nullptr;
  }
}

std::optional<json> ParseJson(std::string_view text, std::string_view sourceName, std::string* error) {
  JsonFault fault;
  std::optional<json> document = ReadJson(text, &fault);
  if (!document) {
    Report(std::string(sourceName) + ": line " + std::to_string(fault.line) + ", column " +
               std::to_string(fault.column) + ": " + fault.what,
           error);
  }
  return document;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string* error) {
  // Binary mode hands the bytes on as they are, without newline translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Report(file.string() + ": cannot be opened", error);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file is not a fault here: inserting an empty buffer sets the fail bit on `text`, not
  // the bad bit on `in`. The empty string is returned and left for ParseJson to judge.
  if (in.bad()) {
    Report(file.string() + ": cannot be read", error);
    return std::nullopt;
  }
  return text.str();
}

std::shared_ptr<Template> ReadTemplateText(std::string_view text, std::string_view sourceName,
                                           const AssetResolver& assets, std::string* error) {
  // Held in this local until ReadTemplate returns, because the queued fields point into it.
  const std::optional<json> document = ParseJson(text, sourceName, error);
  if (!document) return nullptr;
  return ReadTemplate(*document, sourceName, assets, error);
}

std::shared_ptr<Template> ReadTemplateFile(const std::filesystem::path& file, const AssetResolver& assets,
                                           std::string* error) {
  const std::optional<std::string> text = ReadTextFile(file, error);
  // ReadTextFile has already reported why, so nothing is added here.
  if (!text) return nullptr;
  return ReadTemplateText(*text, file.string(), assets, error);
}

}  // namespace engine
