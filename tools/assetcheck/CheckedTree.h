#pragma once
// One object tree the checker looks into: the copy of a template, or a root of the scene, with
// the file it was read from. Subtrees the tree copies from other templates are checked with
// those templates, so the walks here skip them.
#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "tools/assetcheck/TemplateIncludes.h"

struct CheckedTree {
  std::string path;  // the asset path ("Prefabs/UI/Shop"), or the scene's ("Scenes/Main")
  std::string file;  // the file it was read from, relative to the content root
  engine::GameObject* copy = nullptr;
  IncludedObjects included;

  // The root's name as written in the file (a copy's root carries "(Clone)").
  std::string RootName() const;
  // "object 'Shop/Tabs/Board'": how a problem names one of the tree's objects.
  std::string Where(const engine::GameObject& object) const;
  // The path of `object` below the root ("" for the root itself).
  std::string Relative(const engine::GameObject& object) const;

  // Every object of the tree's own, depth-first, inactive ones included.
  void ForEachOwnObject(const std::function<void(const engine::GameObject&)>& visit) const;
};
