#pragma once
// A picture of the gallery in memory (8-bit RGBA rows, top row first) and what the gallery does
// to the frames it saves: halve them for the repository, and show them as a player with a
// colour vision deficiency would see them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

enum class ColourVision { PROTANOPIA, DEUTERANOPIA, TRITANOPIA };

struct GalleryPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // Nothing, with `error` naming the file, when it cannot be read as a PNG.
  static std::optional<GalleryPicture> Read(const std::filesystem::path& file, std::string* error);
  bool Write(const std::filesystem::path& file, std::string* error) const;

  // Each 2 x 2 block averaged into one pixel (an odd last row or column is dropped).
  GalleryPicture Halved() const;
  // The picture as seen with `vision` (full severity), alpha kept.
  GalleryPicture SeenWith(ColourVision vision) const;
};
