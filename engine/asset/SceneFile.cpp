/*
 * Reads a scene document in two steps: ReadObjectTrees builds the trees in a dormant staging
 * scene, then InstantiateTrees copies them into the target. LoadSceneFile fetches and parses the
 * text and hands the document to LoadSceneJson, which checks its outer shape first. A step that
 * fails before the copy returns false with the target untouched. WriteSceneJson goes the other
 * way, from a scene's roots to a document.
 */
#include "engine/asset/SceneFile.h"

#include <vector>

#include "engine/asset/TemplateReader.h"
#include "engine/asset/TemplateWriter.h"
#include "engine/base/Log.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Instantiate.h"

namespace engine {
namespace {

bool RefuseScene(std::string message, std::string* error) {
  if (error) {
    *error = std::move(message);
  } else {
    Log::Error(message);
  }
  return false;
}

}  // namespace

bool LoadSceneJson(const nlohmann::json& document, std::string_view sourceName, Scene& scene,
                   const AssetResolver& assets, std::string* error) {
  const std::string source(sourceName);
  if (!document.is_object()) {
    return RefuseScene(source + ": expected {\"objects\": [...]}, got " + field_detail::Describe(document), error);
  }
  for (const auto& [key, value] : document.items()) {
    if (key != "objects") return RefuseScene(source + ": unknown member '" + key + "' (a scene file has objects)", error);
  }
  const auto objects = document.find("objects");
  if (objects == document.end()) return RefuseScene(source + ": missing \"objects\"", error);

  // Built dormant first: nothing reaches the scene unless the whole file is sound.
  Scene staging(Scene::Kind::Dormant);
  // The reader has already reported its fault, so this does not go through RefuseScene. An empty
  // array passes and adds no objects.
  if (!ReadObjectTrees(*objects, sourceName, staging, assets, error)) return false;
  std::vector<const GameObject*> roots;
  roots.reserve(staging.roots().size());
  // These pointers lead into `staging`, so it has to stay alive until the copying is done.
  for (const Transform* root : staging.roots()) roots.push_back(&root->gameObject());
  InstantiateTrees(roots, nullptr, scene);
  return true;
}

bool LoadSceneFile(const std::filesystem::path& file, Scene& scene, const AssetResolver& assets, std::string* error) {
  const std::optional<std::string> text = ReadTextFile(file, error);
  if (!text) return false;
  const std::optional<nlohmann::json> document = ParseJson(*text, file.string(), error);
  if (!document) return false;
  return LoadSceneJson(*document, file.string(), scene, assets, error);
}

nlohmann::json WriteSceneJson(const Scene& scene) {
  nlohmann::json objects = nlohmann::json::array();
  for (const Transform* root : scene.roots()) objects.push_back(WriteObjectTree(root->gameObject()));
  return {{"objects", std::move(objects)}};
}

}  // namespace engine
