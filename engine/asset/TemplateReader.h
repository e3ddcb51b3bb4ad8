#pragma once
// Reads object templates from JSON. A template is one object tree:
//
//   { "name": "Board", "active": true, "layer": 0,
//     "transform": { "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1] },
//     "components": [
//       { "type": "Holder", "enabled": true,
//         "fields": { "needColor": "RED", "socket": {"$ref": "Body", "component": "MeshRenderer"} } } ],
//     "children": [
//       { "name": "Body" },
//       { "template": "Prefabs/Instruments/Fan", "name": "Fan", "transform": { "position": [2, 0, 0] } } ] }
//
// Every member is optional except "name". "rotation" is Euler degrees (see QuatFromEuler).
// "components" lists registered component types (FieldRegistry) with their fields in the forms
// of FieldCodec.h; fields left out keep the component's own defaults. References are paths
// below this tree's root ("" is the root itself) or, starting with "/", from the top of the
// document. A child with "template" is a copy of another template asset, found through the
// resolver, with optional "name", "active", "layer" and "transform" overrides (the transform
// members given replace the included root's); it cannot add components or children.
//
// Any fault (a syntax error, an unknown member, component type or field, a value of the wrong
// kind, a reference to nothing, a template that includes itself) fails the whole template with
// one message naming the source, the object path, the component and the field:
//   Prefabs/Board.prefab.json: object 'Board/Sockets/Socket3', component 'Holder',
//   field 'needColor': "PURPLE" is not one of NONE, RED, BLUE
// The reader never throws. Without an `error` to fill, the message goes to the log.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/asset/Asset.h"
#include "engine/asset/Template.h"

namespace engine {

std::shared_ptr<Template> ReadTemplate(const nlohmann::json& document, std::string_view sourceName,
                                       const AssetResolver& assets, std::string* error);
std::shared_ptr<Template> ReadTemplateText(std::string_view text, std::string_view sourceName,
                                           const AssetResolver& assets, std::string* error);
std::shared_ptr<Template> ReadTemplateFile(const std::filesystem::path& file, const AssetResolver& assets,
                                           std::string* error);

// Builds each tree of the JSON array `trees` as a root of the dormant scene `into`; scene files
// read their objects this way. On failure `into` may hold a part of the trees: discard it.
bool ReadObjectTrees(const nlohmann::json& trees, std::string_view sourceName, Scene& into,
                     const AssetResolver& assets, std::string* error);

// Parses JSON text without throwing (JsonText.h); a fault names the source, line and column.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view sourceName, std::string* error);
// The text of a file, or nullopt with the reason in `error`.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string* error);

}  // namespace engine
