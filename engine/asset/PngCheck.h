#pragma once
// Checks that bytes are a whole PNG file without decoding its pixels: the signature, every
// chunk's length and checksum, an image header first, image data, and the end marker last. A
// file cut off or damaged anywhere fails here, so a sprite can be loaded now and decoded only
// when something first draws it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct PngHeader {
  int width = 0;
  int height = 0;
};

// The image's size, or nothing with the reason in `error`.
std::optional<PngHeader> CheckPng(std::span<const std::uint8_t> bytes, std::string* error);

}  // namespace engine
