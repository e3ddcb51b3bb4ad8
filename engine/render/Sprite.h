#pragma once
// An image: width × height RGBA8 pixels, rows from the top. Data only; whatever draws it
// uploads the pixels itself, keyed by id() (never shared by two sprites of one process; a copy
// gets its own) and refreshed when revision() moves on (a glyph atlas that grows).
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
  Sprite(const Sprite& other);
  Sprite(Sprite&& other) noexcept;
  Sprite& operator=(const Sprite&) = delete;
  Sprite& operator=(Sprite&&) = delete;
  ~Sprite() override = default;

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

  std::uint64_t id() const { return id_; }
  std::uint64_t revision() const { return revision_; }

  // For pictures made at run time (a glyph atlas): the pixels to write, as a new revision.
  std::vector<std::uint8_t>& EditPixels() {
    pixels();
    ++revision_;
    return pixels_;
  }
  // A new size, keeping the pixels that still fit at their place; new ones are transparent.
  void Resize(int width, int height);

 private:
  Sprite(int width, int height, std::vector<std::uint8_t> rgba, std::vector<std::uint8_t> png);
  void Decode() const;

  int width_;
  int height_;
  mutable std::vector<std::uint8_t> pixels_;
  mutable std::vector<std::uint8_t> png_;  // the file, until decoded
  std::uint64_t id_;
  std::uint64_t revision_ = 1;
};

}  // namespace engine
