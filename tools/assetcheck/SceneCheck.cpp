/*
 * Loads the start scene into a dormant scene, turns its roots into trees for the later checks and
 * confirms that each manager is present. Load must succeed before trees() and game() have anything
 * to offer, and the trees point into scene_, so they are valid only as long as this object lives.
 */
#include "tools/assetcheck/SceneCheck.h"

#include <optional>

#include "engine/asset/SceneFile.h"
#include "engine/asset/TemplateReader.h"
#include "engine/scene/FieldRegistry.h"
#include "game/core/GameManager.h"
#include "tools/assetcheck/FailureReason.h"

namespace {

// The managers every part of the game reaches through their singletons.
constexpr const char* kManagers[] = {"GameManager",     "UIManager",       "AudioManager",
                                     "ParticleManager", "ResourceManager", "AdsManager"};

}  // namespace

bool SceneCheck::Load() {
  const std::string file = SceneFile();
  std::string why;
  const std::optional<std::string> text = engine::ReadTextFile(root_.root() / file, &why);
  if (!text) {
    problems_.Add(file, "", "missing: the game starts with this scene");
    return false;
  }
  const std::optional<nlohmann::json> document = engine::ParseJson(*text, file, &why);
  root_.log().Take();
  if (!document || !engine::LoadSceneJson(*document, file, scene_, root_.store().Resolver(), &why)) {
    // `why` comes from the parser or the scene loader, and may blame a file other than the scene,
    // such as a template it copies.
    const FailureReason blamed = FailureReason::Split(why, file);
    problems_.Add(blamed.file, "", blamed.what);
    return false;
  }
  root_.log().Take();

  const nlohmann::json& objects = (*document)["objects"];
  const auto& roots = scene_.roots();
  // Roots are paired with the file's entries by index, so this relies on the loader keeping their
  // order. The bounds tests let a root beyond the entries still be checked, without included
  // paths.
  for (std::size_t i = 0; i < roots.size(); ++i) {
    CheckedTree tree;
    tree.path = kScenePath;
    tree.file = file;
    tree.copy = &roots[i]->gameObject();
    // A root copied whole from a template is that template's to answer for.
    if (i < objects.size() && objects[i].contains("template")) continue;
    if (i < objects.size()) tree.included = IncludedObjectPaths(objects[i], root_);
    trees_.push_back(std::move(tree));
  }

  for (const char* manager : kManagers) {
    const engine::ComponentType* type = engine::FieldRegistry::Instance().Find(manager);
    bool found = false;
    for (const engine::Transform* top : roots) {
      std::vector<const engine::GameObject*> pending{&top->gameObject()};
      // Searches the whole hierarchy with an explicit stack, so a manager may sit at any depth. A
      // manager whose type is not registered can never be found and is reported as absent.
      while (!pending.empty() && !found) {
        const engine::GameObject* at = pending.back();
        pending.pop_back();
        found = type && type->FindOn(*at);
        for (const engine::Transform* child : at->transform().children()) pending.push_back(&child->gameObject());
      }
      if (found) break;
    }
    if (!found) problems_.Add(file, "", "the scene has no " + std::string(manager));
  }
  return true;
}

const GameManager* SceneCheck::game() const { return scene_.FindObjectOfType<GameManager>(); }
