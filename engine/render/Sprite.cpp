#include "engine/render/Sprite.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <utility>

#include <stb/stb_image.h>

namespace engine {
namespace {

std::uint64_t NextSpriteId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Sprite::Sprite(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width > 0 && height > 0 ? width : 0),
      height_(width > 0 && height > 0 ? height : 0),
      pixels_(std::move(rgba)),
      id_(NextSpriteId()) {
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

Sprite::Sprite(const Sprite& other)
    : Asset(other), width_(other.width_), height_(other.height_), pixels_(other.pixels_), id_(NextSpriteId()) {}

Sprite::Sprite(Sprite&& other) noexcept
    : Asset(other),
      width_(other.width_),
      height_(other.height_),
      pixels_(std::move(other.pixels_)),
      id_(NextSpriteId()) {
  other.width_ = 0;
  other.height_ = 0;
  other.pixels_.clear();
  ++other.revision_;
}

void Sprite::Resize(int width, int height) {
  if (width <= 0 || height <= 0) width = height = 0;
  std::vector<std::uint8_t> resized(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  const int keepWidth = std::min(width, width_);
  const int keepHeight = std::min(height, height_);
  for (int y = 0; y < keepHeight; ++y) {
    std::memcpy(&resized[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4],
                &pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4],
                static_cast<std::size_t>(keepWidth) * 4);
  }
  pixels_ = std::move(resized);
  width_ = width;
  height_ = height;
  ++revision_;
}

std::shared_ptr<Sprite> Sprite::DecodePng(std::span<const std::uint8_t> bytes,
                                          std::string* error) {
  const auto fail = [error](std::string reason) -> std::shared_ptr<Sprite> {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  if (bytes.empty()) return fail("the file is empty");
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return fail("the file is too large");

  int width = 0, height = 0, channels = 0;
  stbi_uc* decoded = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                           &height, &channels, 4);
  if (!decoded) {
    const char* reason = stbi_failure_reason();
    return fail(std::string("not a readable PNG (") + (reason ? reason : "unknown") + ")");
  }
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  std::vector<std::uint8_t> rgba(decoded, decoded + size);
  stbi_image_free(decoded);
  return std::make_shared<Sprite>(width, height, std::move(rgba));
}

Sprite::Pixel Sprite::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const std::size_t at = (static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)) * 4;
  return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}

}  // namespace engine
