/*
 * Takes a map entry from its key to an object standing in the scene. PlaceObject runs the whole
 * chain: the key gives a path, the path a template, the template a copy under the holder, and the
 * copy then receives the entry's placement. A step that finds nothing returns null or nullopt, and
 * the later steps pass that on without touching the entry.
 */
#include "game/level/MapPlacement.h"

#include <string_view>

#include "engine/asset/AssetStore.h"
#include "engine/base/Log.h"
#include "game/level/TemplateTable.h"

namespace {

constexpr std::string_view kEditorPrefix = "Assets/Resources/";
constexpr float kFileUnitsPerUnit = 1000.0f;

}  // namespace

// Text that only becomes a prefix through an erasure stays: "Assets/Assets/Resources/Resources/x"
// loses its middle and comes back as "Assets/Resources/x".
std::string StripEditorPrefix(std::string path) {
  // Searching on from the erased spot finds only occurrences of the original text.
  for (std::size_t at = path.find(kEditorPrefix); at != std::string::npos; at = path.find(kEditorPrefix, at)) {
    path.erase(at, kEditorPrefix.size());
  }
  return path;
}

std::optional<std::string> MapTemplatePath(const LevelControllerEnvironment& map, std::int32_t key,
                                           MapPaths paths) {
  const auto found = map.dicts.find(key);
  if (found == map.dicts.end()) {
    engine::Log::Warning("Map object: key " + std::to_string(key) + " is not in the map's template table; skipped");
    return std::nullopt;
  }
  std::string path = found->second;
  if (paths == MapPaths::StripEditorPrefix) path = StripEditorPrefix(std::move(path));
  // Trimming comes after the prefix is removed, so blanks that stood right behind the prefix go as
  // well. TrimSpace returns a view into the local path, hence the copy into a new string.
  return std::string(TrimSpace(path));
}

std::shared_ptr<engine::Template> LoadMapTemplate(const LevelControllerEnvironment& map, const E_Object& entry,
                                                  MapPaths paths) {
  const std::optional<std::string> path = MapTemplatePath(map, entry.k, paths);
  if (!path) return nullptr;
  return engine::AssetStore::Main().Load<engine::Template>(*path);
}

engine::GameObject* InstantiateMapObject(const LevelControllerEnvironment& map, const E_Object& entry,
                                         engine::Transform* parent, MapPaths paths) {
  const std::shared_ptr<engine::Template> found = LoadMapTemplate(map, entry, paths);
  if (!found) return nullptr;
  return engine::Instantiate(*found, parent);
}

// Must run once per entry, because the division is stored back: a position of 1500 becomes 1.5,
// and a second call would make it 0.0015.
void ApplyMapPlacement(E_Object& entry, engine::Transform& object) {
  entry.p /= kFileUnitsPerUnit;
  entry.r /= kFileUnitsPerUnit;
  entry.s /= kFileUnitsPerUnit;
  object.SetLocalPosition(entry.p);
  object.SetEulerAngles(entry.r);
  object.SetLocalScale(entry.s);
}

engine::GameObject* PlaceObject(E_Object& entry, const LevelControllerEnvironment& map, engine::Transform& holder,
                                MapPaths paths) {
  engine::GameObject* object = InstantiateMapObject(map, entry, &holder, paths);
  // The copy already hangs under the holder here, so the local position and scale are relative to
  // it.
  if (object) ApplyMapPlacement(entry, object->transform());
  return object;
}
