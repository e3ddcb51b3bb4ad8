// The template reader on any text, with the shipped assets to include and refer to: a template
// that reads is copied into a scene of its own (references remapped, nothing woken) and the
// copy has the template's shape; a text that does not read says why. Nothing throws or crashes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/asset/AssetStore.h"
#include "engine/asset/Template.h"
#include "engine/asset/TemplateReader.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameComponents.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The shipped assets, indexed once for the whole run.
engine::AssetStore& Assets() {
  static engine::AssetStore store(SJ_FUZZ_ASSETS);
  return store;
}

std::size_t ObjectsIn(const engine::GameObject& root) {
  std::size_t count = 0;
  root.VisitDepthFirst(true, [&count](const engine::GameObject&) {
    ++count;
    return true;
  });
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  engine::AssetStore::SetMain(&Assets());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::ForgetTheLogAtTheEnd forget;
  engine::AssetStore& assets = Assets();
  std::string error;
  const std::shared_ptr<engine::Template> read =
      engine::ReadTemplateText(fuzz::Text(data, size), "Prefabs/Fuzz.prefab.json", assets.Resolver(), &error);
  if (!read) {
    fuzz::Require(!error.empty(), "a refused template says why");
    return 0;
  }
  fuzz::Require(read->root() != nullptr, "a template that reads has a root");
  engine::Scene scene(engine::Scene::Kind::Dormant);
  const engine::GameObject* copy = engine::Instantiate(*read, nullptr, &scene);
  fuzz::Require(copy != nullptr, "a template that reads can be copied");
  fuzz::Require(ObjectsIn(*copy) == ObjectsIn(*read->root()), "the copy has every object of the template");
  return 0;
}
