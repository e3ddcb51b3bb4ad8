#pragma once
// Building the objects of a level map: the template for an entry, its copy under a holder, and
// its placement. The map's `dicts` must be registered (TemplateTable.h).
//
// Placing divides the entry's p, r and s by 1000 in place, so that afterwards the record holds
// scene units, degrees and plain scale factors, then sets the object's local position, its
// rotation as world Euler angles and its local scale, in that order.
//
// An entry whose key is not in the table is skipped with a warning naming the key; a path that
// names no template is skipped too (the asset store logs which path failed). Either way the
// entry keeps its thousandths and the caller goes on with the next entry.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/asset/Template.h"
#include "engine/scene/GameObject.h"
#include "game/level/LevelControllerEnvironment.h"

// How a registered path is cleaned before loading. The game's loader takes it as written;
// MapController also removes the editor folder prefix "Assets/Resources/" wherever it occurs.
enum class MapPaths { AsWritten, StripEditorPrefix };

// The template path registered for `key`, cleaned and trimmed; nullopt (with a warning) when
// the table has no such key.
std::optional<std::string> MapTemplatePath(const LevelControllerEnvironment& map, std::int32_t key,
                                           MapPaths paths = MapPaths::AsWritten);

// The template for `entry`, loaded synchronously from AssetStore::Main(); null when none.
std::shared_ptr<engine::Template> LoadMapTemplate(const LevelControllerEnvironment& map, const E_Object& entry,
                                                  MapPaths paths = MapPaths::AsWritten);

// A copy of the entry's template under `parent` (the current scene's root when null), with the
// template's own local values; null when there is no template. Not yet placed.
engine::GameObject* InstantiateMapObject(const LevelControllerEnvironment& map, const E_Object& entry,
                                         engine::Transform* parent, MapPaths paths = MapPaths::AsWritten);

// Divides the entry's p, r and s by 1000 in place and applies them to `object`.
void ApplyMapPlacement(E_Object& entry, engine::Transform& object);

// The whole step for one entry: copy under `holder`, then ApplyMapPlacement. Null when skipped.
engine::GameObject* PlaceObject(E_Object& entry, const LevelControllerEnvironment& map, engine::Transform& holder,
                                MapPaths paths = MapPaths::AsWritten);

// `path` with every occurrence of "Assets/Resources/" removed (one pass, left to right).
std::string StripEditorPrefix(std::string path);
