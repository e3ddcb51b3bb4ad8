#pragma once
// The content root being checked: its files on disk, an asset store over it, and a dormant
// scene that copies of templates go into (nothing in it wakes, so no manager is needed).
//
// Loads go through the game's own asset store, so a path is found exactly as the game would
// find it (case-insensitive fallback included); a failed load hands back the store's reason.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset/Asset.h"
#include "engine/asset/AssetIndex.h"
#include "engine/asset/AssetStore.h"
#include "engine/scene/Scene.h"
#include "tools/assetcheck/LogCatcher.h"

class ContentRoot {
 public:
  explicit ContentRoot(std::filesystem::path root);
  ~ContentRoot();
  ContentRoot(const ContentRoot&) = delete;
  ContentRoot& operator=(const ContentRoot&) = delete;

  const std::filesystem::path& root() const { return root_; }
  engine::AssetStore& store() { return store_; }
  engine::Scene& scene() { return scene_; }
  LogCatcher& log() { return log_; }

  // Every regular file under the root, relative with '/' separators, sorted.
  const std::vector<std::string>& files() const { return files_; }
  // Asset paths (no extension) of the files whose name ends with `suffix`, sorted.
  std::vector<std::string> PathsEndingWith(std::string_view suffix) const;
  // The file the store would read for `path` as `kind` ("Prefabs/UI/Shop.prefab.json");
  // nullopt when no file of that kind has the path.
  std::optional<std::string> FileFor(std::string_view path, engine::AssetKind kind) const;
  // What the game's name for a missing asset of `kind` would be on disk: the path with the
  // kind's usual extension ("Audio/SFX/Coin.wav").
  static std::string ExpectedFile(std::string_view path, engine::AssetKind kind);

  // The asset at `path` as T; null with the store's reason in `why`.
  template <class T>
  std::shared_ptr<T> Load(std::string_view path, std::string* why) {
    log_.Take();
    std::shared_ptr<T> found = store_.Load<T>(path);
    const std::string reason = log_.TakeLastError();
    if (!found && why) *why = reason.empty() ? "it does not load" : reason;
    return found;
  }

 private:
  std::filesystem::path root_;
  LogCatcher log_;
  engine::AssetStore store_;
  engine::AssetIndex index_;
  engine::Scene scene_{engine::Scene::Kind::Dormant};
  std::vector<std::string> files_;
};
