#pragma once
// An image: width × height RGBA8 pixels, rows from the top. Data only; whatever draws it
// uploads the pixels itself.
//
// A sprite loaded from a PNG keeps the file's bytes and decodes them the first time anything
// asks for its pixels: most sprites of a game are not drawn in a given run (none are without a
// window), and decoding is most of what loading them costs. Its size is known from the start.
// The decode happens on the thread that asks, which for drawing is the main thread.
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
  // A sprite of the PNG `png`, already checked whole (PngCheck.h) and `width` × `height`
  // pixels, decoded when its pixels are first asked for. Should the decode fail after all, the
  // pixels are transparent black and the failure is logged with the sprite's path.
  static std::shared_ptr<Sprite> FromPng(std::vector<std::uint8_t> png, int width, int height);

  AssetKind kind() const override { return AssetKind::Sprite; }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const;
  // One pixel; transparent black outside the image.
  Pixel PixelAt(int x, int y) const;
  // Whether the pixels are decoded yet (they always are for a sprite made from pixels).
  bool decoded() const { return png_.empty(); }

 private:
  Sprite(int width, int height, std::vector<std::uint8_t> rgba, std::vector<std::uint8_t> png);
  void Decode() const;

  int width_;
  int height_;
  mutable std::vector<std::uint8_t> pixels_;
  mutable std::vector<std::uint8_t> png_;  // the file, until decoded
};

}  // namespace engine
