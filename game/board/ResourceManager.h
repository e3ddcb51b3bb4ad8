#pragma once
// The editor-made look tables of the board: materials by colour or skin number and the
// background colours of the camera cycle. Only holds tables; every value comes from the scene.
// An index outside a table reads as an empty material (or none) and logs a warning naming the
// table and the index, so a short authored table shows nothing rather than crashing.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/MaterialRef.h"
#include "engine/render/MeshShape.h"
#include "engine/scene/FieldRegistry.h"
#include "game/util/SingletonComponent.h"

class ResourceManager : public SingletonComponent<ResourceManager> {
 public:
  SJ_COMPONENT(ResourceManager);

  engine::MaterialRef grey;        // the grey look of instruments
  engine::MaterialRef secondGrey;  // NONE sockets while the creative socket mode is on
  std::vector<engine::Color> backgroundColor;            // by background colour number
  std::vector<engine::MaterialRef> socketMaterial;       // by COLOR value
  std::vector<engine::MaterialRef> plugMaterial;         // by COLOR value
  std::vector<engine::MaterialRef> ropeMaterial;         // wire skin * TOTAL_COLOR + COLOR
  std::vector<engine::MaterialRef> ropeNoShadowMaterial; // same, shadows off
  std::vector<engine::MaterialRef> instrumentMaterial;   // by COLOR value
  std::vector<engine::MaterialRef> instrumentPadMaterial;  // by board skin number
  // The colour-blind aid (ColourMark.h): each colour's emblem, drawn in a unit square, and its ink.
  std::vector<engine::MeshShape> colorMark;        // by COLOR value; NONE's is never drawn
  std::vector<engine::MaterialRef> markMaterial;   // by COLOR value: the ink on a plug

  // Entry `index` of `table`; an empty ref and a warning "<tableName>[<index>]" when out of range.
  static engine::MaterialRef At(const std::vector<engine::MaterialRef>& table, int index,
                                std::string_view tableName);
  // The same; the warning also names `owner`, the object that asked.
  static engine::MaterialRef At(const std::vector<engine::MaterialRef>& table, int index,
                                std::string_view tableName, std::string_view owner);
  // Background colour `index`; nullopt and a warning when out of range.
  std::optional<engine::Color> BackgroundColor(int index) const;
};
