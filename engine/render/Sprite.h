#pragma once
// A decoded image: width × height RGBA8 pixels, rows from the top. Data only; whatever draws
// it uploads the pixels itself.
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

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
