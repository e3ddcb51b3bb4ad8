/*
 * Lists the root's files once, at construction, and answers path questions from that listing and
 * the index. Its store is installed as the main one while the object lives.
 */
#include "tools/assetcheck/ContentRoot.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/asset/AssetPath.h"

ContentRoot::ContentRoot(std::filesystem::path root) : root_(std::move(root)), store_(root_) {
  index_.Scan(root_);
  std::error_code ec;
  // The error code versions end the walk on a failure instead of throwing.
  for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) files_.push_back(it->path().lexically_relative(root_).generic_string());
  }
  // Directory order is unspecified, so sorting keeps results the same between runs.
  std::sort(files_.begin(), files_.end());
  engine::AssetStore::SetMain(&store_);
}

ContentRoot::~ContentRoot() {
  // Cleared just if this store is still the main one, so another installed since stays in place.
  if (&engine::AssetStore::Main() == &store_) engine::AssetStore::SetMain(nullptr);
}

std::vector<std::string> ContentRoot::PathsEndingWith(std::string_view suffix) const {
  std::vector<std::string> paths;
  for (const std::string& file : files_) {
    // A file named by the suffix alone would leave an empty path, so it is left out.
    if (file.size() > suffix.size() && file.ends_with(suffix)) paths.push_back(file.substr(0, file.size() - suffix.size()));
  }
  return paths;
}

std::optional<std::string> ContentRoot::FileFor(std::string_view path, engine::AssetKind kind) const {
  const std::optional<std::string> clean = engine::CleanRelativePath(path);
  if (!clean) return std::nullopt;
  // One path can have files of several kinds; the first of the wanted kind is taken.
  for (const engine::AssetFile& file : index_.Find(*clean)) {
    if (file.kind == kind) return file.file;
  }
  return std::nullopt;
}

std::string ContentRoot::ExpectedFile(std::string_view path, engine::AssetKind kind) {
  switch (kind) {
    case engine::AssetKind::Template:
      return std::string(path) + ".prefab.json";
    case engine::AssetKind::AudioClip:
      return std::string(path) + ".wav";
    case engine::AssetKind::Sprite:
      return std::string(path) + ".png";
    case engine::AssetKind::MaterialTable:
      return std::string(path) + ".materials.json";
    case engine::AssetKind::Font:
      return std::string(path) + ".ttf";
  }
  return std::string(path);
}
