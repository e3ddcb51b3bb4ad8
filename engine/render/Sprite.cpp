/*
 * Holds an image either as decoded RGBA8 pixels or as PNG bytes still to be decoded, and turns the
 * second into the first on demand. A non-empty png_ marks the undecoded state: pixels() sees it
 * and runs Decode, which empties png_ and fills pixels_, so later calls return at once. Code that
 * needs the pixels must therefore go through pixels() before touching pixels_. Each construction,
 * copies and moves included, draws a fresh id from one process-wide counter.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <utility>

#include <stb/stb_image.h>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Starts at 1 because 0 stands for no sprite in a TextureRef. Relaxed order is enough: the ids
// only have to differ, and they order no other memory.
std::uint64_t NextSpriteId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// The RGBA8 pixels of PNG bytes, or empty with the reason.
std::vector<std::uint8_t> DecodeRgba(std::span<const std::uint8_t> bytes, int& width, int& height, std::string& why) {
  if (bytes.empty()) {
    why = "the file is empty";
    return {};
  }
  // stb takes the length as an int, so a larger buffer must be refused before the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    why = "the file is too large";
    return {};
  }
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds, which is why the size below is always four
  // bytes per pixel.
  stbi_uc* decoded = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!decoded) {
    const char* reason = stbi_failure_reason();
    why = std::string("not a readable PNG (") + (reason ? reason : "unknown") + ")";
    return {};
  }
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  std::vector<std::uint8_t> rgba(decoded, decoded + size);
  stbi_image_free(decoded);
  return rgba;
}

}  // namespace

Sprite::Sprite(int width, int height, std::vector<std::uint8_t> rgba) : Sprite(width, height, std::move(rgba), {}) {}

// One bad dimension zeroes both, so a 5 x -1 sprite is an empty 0 x 0 one.
Sprite::Sprite(int width, int height, std::vector<std::uint8_t> rgba, std::vector<std::uint8_t> png)
    : width_(width > 0 && height > 0 ? width : 0),
      height_(width > 0 && height > 0 ? height : 0),
      pixels_(std::move(rgba)),
      png_(std::move(png)),
      id_(NextSpriteId()) {
  // Makes the buffer fit the size exactly, cutting a long one as well: 2 x 2 gives 16 bytes. With
  // a PNG pending, pixels_ stays empty until Decode.
  if (png_.empty()) pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

Sprite::Sprite(const Sprite& other)
    : Asset(other),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      png_(other.png_),
      id_(NextSpriteId()) {}

// The new sprite takes a new id instead of the old one, since the source lives on as an object and
// keeps its own.
Sprite::Sprite(Sprite&& other) noexcept
    : Asset(other),
      width_(other.width_),
      height_(other.height_),
      pixels_(std::move(other.pixels_)),
      png_(std::move(other.png_)),
      id_(NextSpriteId()) {
  // Leaves the source a consistent 0 x 0 sprite; the raised revision tells holders of a copy under
  // its id that the pixels changed.
  other.width_ = 0;
  other.height_ = 0;
  other.pixels_.clear();
  other.png_.clear();
  ++other.revision_;
}

void Sprite::Resize(int width, int height) {
  if (width <= 0 || height <= 0) width = height = 0;
  // Going through pixels() decodes a pending PNG first; otherwise a later decode would replace the
  // resized pixels.
  const std::vector<std::uint8_t>& old = pixels();
  std::vector<std::uint8_t> resized(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  const int keepWidth = std::min(width, width_);
  const int keepHeight = std::min(height, height_);
  // Rows are copied one by one because their start depends on the width: growing from 2 to 4
  // pixels wide moves row 1 from byte 8 to byte 16.
  for (int y = 0; y < keepHeight; ++y) {
    std::memcpy(&resized[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4],
                &old[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4],
                static_cast<std::size_t>(keepWidth) * 4);
  }
  pixels_ = std::move(resized);
  width_ = width;
  height_ = height;
  ++revision_;
}

std::shared_ptr<Sprite> Sprite::DecodePng(std::span<const std::uint8_t> bytes, std::string* error) {
  int width = 0, height = 0;
  std::string why;
  std::vector<std::uint8_t> rgba = DecodeRgba(bytes, width, height, why);
  if (rgba.empty()) {
    if (error) *error = std::move(why);
    return nullptr;
  }
  return std::make_shared<Sprite>(width, height, std::move(rgba));
}

std::shared_ptr<Sprite> Sprite::FromPng(std::vector<std::uint8_t> png, int width, int height) {
  if (png.empty()) return std::make_shared<Sprite>(width, height, std::vector<std::uint8_t>{});
  // The constructor taking PNG bytes is private, out of reach of make_shared, hence the plain new.
  return std::shared_ptr<Sprite>(new Sprite(width, height, {}, std::move(png)));
}

const std::vector<std::uint8_t>& Sprite::pixels() const {
  if (!png_.empty()) Decode();
  return pixels_;
}

// Const because it only changes the mutable buffers: callers see the same image before and after.
void Sprite::Decode() const {
  int width = 0, height = 0;
  std::string why;
  std::vector<std::uint8_t> rgba = DecodeRgba(png_, width, height, why);
  // Dropped whether or not decoding worked, so a broken file is tried and logged once, not at each
  // request for pixels.
  png_.clear();
  png_.shrink_to_fit();
  const std::size_t size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
  // A picture of another size is refused too, since PixelAt and Resize index the buffer by width_
  // and height_.
  if (rgba.empty() || width != width_ || height != height_) {
    if (why.empty()) why = "it decodes to " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
    Log::Error("sprite " + (path().empty() ? std::string("(unnamed)") : path()) + " cannot be drawn: " + why +
               "; it shows transparent");
    pixels_.assign(size, 0);
    return;
  }
  pixels_ = std::move(rgba);
}

Sprite::Pixel Sprite::PixelAt(int x, int y) const {
  // Checked before pixels() is called, so a point outside the image does not set off a decode.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const std::vector<std::uint8_t>& rgba = pixels();
  // Four bytes per pixel, row by row: (1, 2) in an image 4 wide starts at byte (2 * 4 + 1) * 4 =
  // 36.
  const std::size_t at = (static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

}  // namespace engine
