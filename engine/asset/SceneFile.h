#pragma once
// Scene files: the objects a scene starts with, as {"objects": [tree, tree, ...]} where each
// tree is written as in a template (TemplateReader.h). Each tree becomes a root of the scene,
// keeping its name (no "(Clone)"). A reference is relative to its own tree's root, or a "/"
// path to reach another root ({"$ref": "/Canvas"}). The file is read whole before anything is
// added, so a faulty file leaves the scene as it was, with one message in `error` (or the log).
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/asset/Asset.h"
#include "engine/scene/Scene.h"

namespace engine {

bool LoadSceneFile(const std::filesystem::path& file, Scene& scene, const AssetResolver& assets, std::string* error);
bool LoadSceneJson(const nlohmann::json& document, std::string_view sourceName, Scene& scene,
                   const AssetResolver& assets, std::string* error);
// The scene's roots in the same format, for state dumps.
nlohmann::json WriteSceneJson(const Scene& scene);

}  // namespace engine
