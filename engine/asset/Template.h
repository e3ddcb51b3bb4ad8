#pragma once
// An object template: one tree of objects with their components, kept in a dormant scene of
// its own so nothing in it wakes or runs. AssetStore hands out the raw template; editing it
// (a field, SetActive on a child) changes every copy made afterwards. The file format is
// described in TemplateReader.h.
#include "engine/asset/Asset.h"
#include "engine/scene/Scene.h"

namespace engine {

class Template final : public Asset {
 public:
  AssetKind kind() const override { return AssetKind::Template; }

  // The top of the tree; null only while the reader has not built it yet.
  GameObject* root() const;
  Scene& scene() { return scene_; }
  const Scene& scene() const { return scene_; }

 private:
  Scene scene_{Scene::Kind::Dormant};
};

// A copy of the template's tree, as Instantiate(GameObject) makes it.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr, Scene* into = Scene::Current());

}  // namespace engine
