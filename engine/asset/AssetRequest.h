#pragma once
// An asset load in flight (AssetStore::LoadAsync). It stays not done until the store publishes
// it in CompletePending, which the frame loop runs once a frame; a routine can wait for it
// with `co_await request;`.
#include <memory>
#include <string>
#include <string_view>

#include "engine/asset/Asset.h"

namespace engine {

class AssetRequest {
 public:
  explicit AssetRequest(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  bool isDone() const { return done_; }
  // The asset once done; null before that and when loading failed.
  const std::shared_ptr<Asset>& asset() const { return asset_; }
  // Why loading failed; empty while pending and on success.
  const std::string& error() const { return error_; }

  // The asset as T; null when not done, failed, or of another kind.
  template <class T>
  std::shared_ptr<T> As() const {
    return std::dynamic_pointer_cast<T>(asset_);
  }

 private:
  friend class AssetStore;
  // Publishes the outcome, once.
  void Complete(std::shared_ptr<Asset> asset, std::string error);

  std::string path_;
  std::shared_ptr<Asset> asset_;
  std::string error_;
  bool done_ = false;
};

}  // namespace engine
