/*
 * Packs sprites into one GL texture by filling shelves, horizontal strips that each grow from left
 * to right, stacked from the top down. The owner calls Allocate for a place and then Write to
 * upload the sprite there; Reset empties the shelves and sets the white block again, while the
 * texture itself is kept. The repeated edge texels around a region keep linear filtering from
 * mixing in its neighbours. A current GL context is needed from construction to destruction.
 */
#include "engine/render/gles3/AtlasPage.h"

#include "engine/render/Sprite.h"
#include "engine/render/gles3/GlErrors.h"
#include "engine/render/gles3/TextureUpload.h"

namespace engine::gles3 {

namespace {

// Wide enough that a linearly filtered sample at the block's middle reads white texels only.
constexpr int kWhiteSize = 4;

}  // namespace

AtlasPage::AtlasPage() {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Storage is fixed in size with a single level, which suits the linear minifying filter set
  // below: it uses no mipmaps.
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kSize, kSize);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  SJ_GL_CHECK("AtlasPage");
  Reset();
}

AtlasPage::~AtlasPage() { glDeleteTextures(1, &texture_); }

void AtlasPage::Reset() {
  shelves_.clear();
  nextShelfY_ = 0;
  liveArea = 0;
  Region white;
  // Must come right after the shelves are emptied: the first region of an empty page lands at (2,
  // 2), so whiteUv_ becomes (2 + 2) / 2048.
  Allocate(kWhiteSize, kWhiteSize, &white);
  const std::vector<std::uint8_t> texels(static_cast<std::size_t>(kWhiteSize * kWhiteSize * 4), 255);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, white.x, white.y, kWhiteSize, kWhiteSize, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  SJ_GL_CHECK("AtlasPage::Reset");
  // The block sits at the same x and y, so one coordinate serves for u and v.
  whiteUv_ = (static_cast<float>(white.x) + kWhiteSize * 0.5f) / kSize;
}

// Sizes are padded on both sides before any test, and `region` is written only on success.
bool AtlasPage::Allocate(int width, int height, Region* region) {
  const int paddedWidth = width + 2 * kPadding;
  const int paddedHeight = height + 2 * kPadding;
  if (paddedWidth > kSize || paddedHeight > kSize) return false;
  // The lowest shelf the region fits on without wasting more than a third of its height.
  Shelf* best = nullptr;
  for (Shelf& shelf : shelves_) {
    // A 16 texel high sprite needs 20 with padding and so takes shelves from 20 to 30 high.
    if (shelf.height < paddedHeight || shelf.height * 2 > paddedHeight * 3) continue;
    if (shelf.usedWidth + paddedWidth > kSize) continue;
    if (!best || shelf.height < best->height) best = &shelf;
  }
  if (!best && nextShelfY_ + paddedHeight <= kSize) {
    shelves_.push_back(Shelf{nextShelfY_, paddedHeight, 0});
    nextShelfY_ += paddedHeight;
    // Taken after the push, which may move the shelves; nothing is added later in this call, so
    // the pointer holds.
    best = &shelves_.back();
  }
  // A full page still takes a region on a taller shelf than it needs.
  for (Shelf& shelf : shelves_) {
    if (best) break;
    if (shelf.height >= paddedHeight && shelf.usedWidth + paddedWidth <= kSize) best = &shelf;
  }
  if (!best) return false;
  region->x = best->usedWidth + kPadding;
  region->y = best->y + kPadding;
  region->width = width;
  region->height = height;
  best->usedWidth += paddedWidth;
  return true;
}

// The region must come from Allocate with this sprite's size. `scratch` is the caller's buffer, so
// it can be used again between uploads.
void AtlasPage::Write(const Region& region, const Sprite& sprite, std::vector<std::uint8_t>* scratch) {
  PremultipliedWithBorder(sprite, kPadding, scratch);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Starts at the padding's corner, and reads the padded size from `scratch`: 20 x 20 x 4 = 1600
  // bytes for a 16 x 16 sprite.
  glTexSubImage2D(GL_TEXTURE_2D, 0, region.x - kPadding, region.y - kPadding, region.width + 2 * kPadding,
                  region.height + 2 * kPadding, GL_RGBA, GL_UNSIGNED_BYTE, scratch->data());
  SJ_GL_CHECK("AtlasPage::Write");
}

}  // namespace engine::gles3
