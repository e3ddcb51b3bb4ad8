#include "engine/asset/AssetRequest.h"

#include <utility>

namespace engine {

void AssetRequest::Complete(std::shared_ptr<Asset> asset, std::string error) {
  if (done_) return;  // the outcome, once published, never changes
  asset_ = std::move(asset);
  error_ = asset_ ? std::string() : std::move(error);
  done_ = true;
}

}  // namespace engine
