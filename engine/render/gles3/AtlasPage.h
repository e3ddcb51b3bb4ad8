#pragma once
// One page of the UI texture atlas: a 2048 x 2048 texture that many small sprites share, so
// quads showing different sprites still draw in one call. Regions are packed on shelves and
// padded with repeated edge texels; a white block at the corner serves untextured quads
// without leaving the page. Space is not reclaimed region by region: a page is reset whole.
#include <cstdint>
#include <vector>

#include "engine/render/gles3/Gl.h"

namespace engine {
class Sprite;
}

namespace engine::gles3 {

class AtlasPage {
 public:
  static constexpr int kSize = 2048;
  static constexpr int kPadding = 2;  // texels of repeated edge around each region

  struct Region {
    int x = 0, y = 0, width = 0, height = 0;  // the sprite's own texels, padding excluded
  };

  AtlasPage();
  AtlasPage(const AtlasPage&) = delete;
  AtlasPage& operator=(const AtlasPage&) = delete;
  ~AtlasPage();

  // Room for a width x height sprite; false when the page has none left.
  bool Allocate(int width, int height, Region* region);
  // Writes `sprite` (of the region's size) into its region, premultiplied, with its padding.
  void Write(const Region& region, const Sprite& sprite, std::vector<std::uint8_t>* scratch);
  // Forgets every region but the white block; what was written stays until overwritten.
  void Reset();

  GLuint texture() const { return texture_; }
  // Where untextured quads sample: u = v = whiteUv(), the middle of the white block.
  float whiteUv() const { return whiteUv_; }

  // Texels of live regions, kept by the owner of the regions (for choosing a page to reset).
  std::int64_t liveArea = 0;

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int usedWidth = 0;
  };

  GLuint texture_ = 0;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  float whiteUv_ = 0;
};

}  // namespace engine::gles3
