#pragma once
// The base of everything AssetStore hands out. An asset is addressed by its path relative to
// the asset root, without extension ("Prefabs/UI/Result", "Audio/SFX/Coin").
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class AssetKind { Template, AudioClip, Sprite, MaterialTable, Font };

const char* AssetKindName(AssetKind kind);

class Asset {
 public:
  virtual ~Asset() = default;
  virtual AssetKind kind() const = 0;
  const std::string& path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

  // Keeps the asset in its store for the store's lifetime, whatever AssetStore::ReleaseUnused
  // finds: for a raw template handed out to be edited, whose edits must show in every later
  // copy and whose objects its holder points at.
  void KeepLoaded() { keptLoaded_ = true; }
  bool keptLoaded() const { return keptLoaded_; }

 private:
  std::string path_;
  bool keptLoaded_ = false;
};

// Looks an asset up by path for a reader that meets {"$asset": "..."}; null when missing.
using AssetResolver = std::function<std::shared_ptr<Asset>(std::string_view path)>;

}  // namespace engine
