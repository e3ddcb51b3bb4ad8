/*
 * Loads a list of materials from JSON and looks them up by number or name. Read works in two
 * passes: it first parses and checks every entry, then resolves the textures, since a malformed
 * entry fails the table while a missing texture only logs a warning. At and Find warn when nothing
 * matches; IndexOf, which Find is built on, stays quiet.
 */
#include "engine/render/MaterialTable.h"

#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

namespace engine {

// Takes the list as it is; the check for repeated names is in Read.
MaterialTable::MaterialTable(std::vector<Material> materials) : materials_(std::move(materials)) {}

std::shared_ptr<MaterialTable> MaterialTable::Read(const nlohmann::json& file,
                                                   std::string_view sourceName,
                                                   const AssetResolver& resolve,
                                                   std::string* error) {
  const auto fail = [error](std::string why) -> std::shared_ptr<MaterialTable> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (!file.is_object() || !file.contains("materials") || !file["materials"].is_array()) {
    return fail("the file needs {\"materials\": [...]}");
  }
  const std::string source(sourceName);
  std::vector<Material> materials;
  std::set<std::string, std::less<>> names;
  for (const auto& entry : file["materials"]) {
    std::string why, unknown;
    std::optional<Material> material = Material::FromJson(entry, &why, &unknown);
    // Each accepted entry is appended, so the list's size is the zero-based number of the entry
    // that failed.
    if (!material) return fail("entry " + std::to_string(materials.size()) + ": " + why);
    // Names must be unique because IndexOf returns the first match, which would leave a second
    // material of that name out of reach by name.
    if (!names.insert(material->name).second) {
      return fail("the name \"" + material->name + "\" is used twice");
    }
    if (!unknown.empty()) {
      Log::Warning(source + ": material \"" + material->name + "\" has unknown fields (" +
                   unknown + "), ignored");
    }
    materials.push_back(std::move(*material));
  }

  // Textures are resolved only once the whole file is known good, so a malformed table
  // loads nothing.
  for (Material& material : materials) {
    if (material.texturePath.empty()) continue;
    // An empty resolver counts as a failed load. The uncast pointer is kept so that the warning
    // can tell an asset of another kind from one that did not load.
    std::shared_ptr<Asset> texture = resolve ? resolve(material.texturePath) : nullptr;
    material.texture = std::dynamic_pointer_cast<Sprite>(texture);
    if (!material.texture) {
      Log::Warning(source + ": material \"" + material.name + "\" has no texture: sprite \"" +
                   material.texturePath + "\" " +
                   (texture ? "is another kind of asset" : "could not be loaded"));
    }
  }
  return std::make_shared<MaterialTable>(std::move(materials));
}

const Material* MaterialTable::At(int index) const {
  // The pointer leads into the table's own list, so it is good only while the table lives.
  if (index >= 0 && index < size()) return &materials_[static_cast<std::size_t>(index)];
  Log::Warning("material table " + TableName() + " has no material " + std::to_string(index) +
               " (it has " + std::to_string(size()) + ")");
  return nullptr;
}

const Material* MaterialTable::Find(std::string_view name) const {
  const int index = IndexOf(name);
  if (index >= 0) return &materials_[static_cast<std::size_t>(index)];
  Log::Warning("material table " + TableName() + " has no material named \"" +
               std::string(name) + "\"");
  return nullptr;
}

// A linear search with an exact, case-sensitive match.
int MaterialTable::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < materials_.size(); ++i) {
    if (materials_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

std::string MaterialTable::TableName() const {
  return path().empty() ? std::string("(unnamed table)") : path();
}

}  // namespace engine
