#pragma once
// A decoded image: width × height RGBA8 pixels, rows from the top. Data only; whatever draws
// it uploads the pixels itself, keyed by id() (never shared by two sprites of one process; a
// copy gets its own) and refreshed when revision() moves on (a glyph atlas that grows).
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/asset/Asset.h"

namespace engine {

class Sprite : public Asset {
 public:
  using Pixel = std::array<std::uint8_t, 4>;  // r, g, b, a

  // `rgba` holds width * height * 4 bytes; a short buffer is padded with transparent black.
  Sprite(int width, int height, std::vector<std::uint8_t> rgba);
  Sprite(const Sprite& other);
  Sprite(Sprite&& other) noexcept;
  Sprite& operator=(const Sprite&) = delete;
  Sprite& operator=(Sprite&&) = delete;
  ~Sprite() override = default;

  // Decodes PNG bytes (any PNG colour type, converted to RGBA8); null with the reason in
  // `error` when the bytes are not a readable PNG.
  static std::shared_ptr<Sprite> DecodePng(std::span<const std::uint8_t> bytes,
                                           std::string* error = nullptr);

  AssetKind kind() const override { return AssetKind::Sprite; }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // One pixel; transparent black outside the image.
  Pixel PixelAt(int x, int y) const;

  std::uint64_t id() const { return id_; }
  std::uint64_t revision() const { return revision_; }

  // For pictures made at run time (a glyph atlas): the pixels to write, as a new revision.
  std::vector<std::uint8_t>& EditPixels() {
    ++revision_;
    return pixels_;
  }
  // A new size, keeping the pixels that still fit at their place; new ones are transparent.
  void Resize(int width, int height);

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t id_;
  std::uint64_t revision_ = 1;
};

}  // namespace engine
