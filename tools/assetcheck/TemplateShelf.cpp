/*
 * Loads each template, copies it into the checker's scene and indexes the copy by path. LoadAll
 * must run first, because Find only looks up what is already shelved and never loads.
 */
#include "tools/assetcheck/TemplateShelf.h"

#include <optional>

#include "engine/asset/Template.h"
#include "engine/asset/TemplateReader.h"
#include "engine/scene/Instantiate.h"
#include "tools/assetcheck/FailureReason.h"

void TemplateShelf::LoadAll() {
  for (const std::string& path : root_.PathsEndingWith(".prefab.json")) Add(path);
}

const CheckedTree* TemplateShelf::Find(std::string_view path) {
  const std::optional<std::string> file = root_.FileFor(path, engine::AssetKind::Template);
  if (!file) return nullptr;
  // The key is cut from the resolved file name, not from the caller's text, so a request in
  // different letter case reaches the same entry.
  const std::string own = file->substr(0, file->size() - std::string_view(".prefab.json").size());
  if (const auto known = byPath_.find(own); known != byPath_.end()) return known->second;
  return nullptr;
}

const CheckedTree* TemplateShelf::Add(const std::string& path) {
  const std::string file = path + ".prefab.json";
  std::string why;
  const std::shared_ptr<engine::Template> made = root_.Load<engine::Template>(path, &why);
  if (!made || !made->root()) {
    const FailureReason blamed = FailureReason::Split(why, file);
    problems_.Add(blamed.file, "", blamed.what);
    return nullptr;
  }
  auto tree = std::make_unique<CheckedTree>();
  tree->path = path;
  tree->file = file;
  tree->copy = engine::Instantiate(*made, nullptr, &root_.scene());
  for (const engine::LogMessage& message : root_.log().Take()) {
    if (message.level == engine::LogLevel::Error) problems_.Add(file, "", "copying it: " + message.text);
  }
  if (!tree->copy) return nullptr;

  std::string ignored;
  // The JSON is read again because the copy does not show which objects came from includes.
  // Failure here is not reported and leaves `included` empty.
  if (const std::optional<std::string> text = engine::ReadTextFile(root_.root() / file, &ignored)) {
    if (const std::optional<nlohmann::json> document = engine::ParseJson(*text, file, &ignored)) {
      tree->included = IncludedObjectPaths(*document, root_);
    }
  }
  // The tree lives on the heap, so this pointer stays valid when trees_ grows and moves its
  // owners.
  const CheckedTree* kept = tree.get();
  trees_.push_back(std::move(tree));
  byPath_[path] = kept;
  return kept;
}
