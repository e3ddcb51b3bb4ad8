/*
 * Serves the scene's look tables through lookups that check the index and return a copy of the
 * entry. Plugs, ropes and instruments pass a table, its name and their own path, then test the
 * result's table member and keep their present material when it is empty.
 */
#include "game/board/ResourceManager.h"

#include <string>

#include "game/util/MDL.h"

SJ_REGISTER_COMPONENT(ResourceManager, "ResourceManager") {
  fields.Add("grey", &ResourceManager::grey);
  fields.Add("secondGrey", &ResourceManager::secondGrey);
  fields.Add("backgroundColor", &ResourceManager::backgroundColor);
  fields.Add("socketMaterial", &ResourceManager::socketMaterial);
  fields.Add("plugMaterial", &ResourceManager::plugMaterial);
  fields.Add("ropeMaterial", &ResourceManager::ropeMaterial);
  fields.Add("ropeNoShadowMaterial", &ResourceManager::ropeNoShadowMaterial);
  fields.Add("instrumentMaterial", &ResourceManager::instrumentMaterial);
  fields.Add("instrumentPadMaterial", &ResourceManager::instrumentPadMaterial);
  fields.Add("colorMark", &ResourceManager::colorMark);
  fields.Add("markMaterial", &ResourceManager::markMaterial);
}

engine::MaterialRef ResourceManager::At(const std::vector<engine::MaterialRef>& table, int index,
                                        std::string_view tableName) {
  return At(table, index, tableName, "ResourceManager");
}

engine::MaterialRef ResourceManager::At(const std::vector<engine::MaterialRef>& table, int index,
                                        std::string_view tableName, std::string_view owner) {
  // Tables by colour need nine entries, since COLOR runs from 0 to 8; with eight, DARKBLUE asks
  // for index 8 and gets the warning. The size is cast to int to compare as signed.
  if (index >= 0 && index < static_cast<int>(table.size())) return table[index];
  MDL::LogWarning(std::string(owner) + ": no entry " + std::string(tableName) + "[" + std::to_string(index) +
                  "] in the ResourceManager (" + std::to_string(table.size()) + " entries)");
  return {};
}

// An optional lets the caller tell a missing entry from a real colour.
std::optional<engine::Color> ResourceManager::BackgroundColor(int index) const {
  if (index >= 0 && index < static_cast<int>(backgroundColor.size())) return backgroundColor[index];
  MDL::LogWarning("ResourceManager: no entry backgroundColor[" + std::to_string(index) + "] (" +
                  std::to_string(backgroundColor.size()) + " entries)");
  return std::nullopt;
}
