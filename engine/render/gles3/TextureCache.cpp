/*
 * Turns sprites into GL textures on demand. A UI lookup goes from ForUi to Store, which rewrites
 * the sprite where it is, places it on an atlas page or gives it a texture of its own; ForMaterial
 * keeps a separate map and leaves the pages alone. UI entries name pages by index, so removing a
 * page must also mend ui_ and lastPage_. Pages are reset in BeginFrame and dropped in EndFrame, so
 * lookups and the drawing that uses them belong between the two.
 */
#include "engine/render/gles3/TextureCache.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Sprite.h"
#include "engine/render/gles3/GlErrors.h"
#include "engine/render/gles3/TextureUpload.h"

namespace engine::gles3 {

namespace {

// An entry last used in frame 8 is 120 frames old at the sweep of frame 128 and stays; the next
// sweep, at 160, drops it. Entries so outlive their last use by 121 to 152 frames.
constexpr std::uint64_t kTextureSweepEveryFrames = 32;

}  // namespace

TextureCache::TextureCache() {
  const std::uint8_t texel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  SJ_GL_CHECK("TextureCache white");
}

TextureCache::~TextureCache() {
  for (auto& [id, entry] : ui_) {
    if (entry.texture) glDeleteTextures(1, &entry.texture);
  }
  for (auto& [id, entry] : materials_) glDeleteTextures(1, &entry.texture);
  glDeleteTextures(1, &white_);
}

void TextureCache::BeginFrame() {
  if (!resetWanted_ || pages_.empty()) return;
  resetWanted_ = false;
  // Ties go to the lowest index: with live areas 900, 400 and 400, page 1 is reset.
  int emptiest = 0;
  for (int i = 1; i < static_cast<int>(pages_.size()); ++i) {
    if (pages_[static_cast<std::size_t>(i)]->liveArea < pages_[static_cast<std::size_t>(emptiest)]->liveArea) emptiest = i;
  }
  // Its sprites are written again, tightly, as frames draw them.
  for (auto it = ui_.begin(); it != ui_.end();) {
    // Entries on the page must go with it: a kept one would still match its revision in ForUi and
    // hand out a region that other sprites may now fill. Entries with page -1 keep their own
    // textures.
    it = it->second.page == emptiest ? ui_.erase(it) : std::next(it);
  }
  pages_[static_cast<std::size_t>(emptiest)]->Reset();
  ++stats_.pagesReset;
}

UiTexture TextureCache::ForUi(const TextureRef& ref) {
  if (!ref.sprite || ref.id == 0) {
    if (ref.sprite && ref.id == 0) {
      if (!reportedMissingId_) Log::Warning("GLES3: a UI quad names a sprite without a texture id; drawn untextured");
      reportedMissingId_ = true;
    }
    // Scale 0 collapses whatever uvs the quad carries onto one white point. Until a sprite has
    // been sampled from a page, the 1 x 1 white texture serves instead.
    if (lastPage_ >= 0) {
      const float white = pages_[static_cast<std::size_t>(lastPage_)]->whiteUv();
      return UiTexture{pages_[static_cast<std::size_t>(lastPage_)]->texture(), Vec2(white), Vec2(0)};
    }
    return UiTexture{white_, Vec2(0.5f), Vec2(0)};
  }
  auto [found, fresh] = ui_.try_emplace(ref.id);
  UiEntry& entry = found->second;
  entry.lastUsedFrame = frame_;
  // A new entry starts at revision 0, which the sprite's own revision may equal, so freshness is
  // tested as well.
  if (fresh || entry.revision != ref.revision) {
    entry.revision = ref.revision;
    Store(entry, *ref.sprite);
  }
  if (entry.page >= 0) lastPage_ = entry.page;
  return entry.sample;
}

void TextureCache::Store(UiEntry& entry, const Sprite& sprite) {
  const int width = sprite.width();
  const int height = sprite.height();
  // The entry's sample stays valid when texels are replaced in place. An entry for an empty sprite
  // has neither page nor texture, so it falls through.
  if (width == entry.width && height == entry.height && (entry.page >= 0 || entry.texture)) {
    if (entry.page >= 0) {
      pages_[static_cast<std::size_t>(entry.page)]->Write(entry.region, sprite, &scratch_);
    } else {
      RewriteSpriteTexture(entry.texture, sprite, false, &scratch_);
    }
    ++stats_.texturesRewritten;
    return;
  }
  // Must run before the new size is stored, because it takes the old width times height off the
  // page's live area.
  DropRegion(entry);
  entry.width = width;
  entry.height = height;
  if (width == 0 || height == 0) {
    entry.sample = UiTexture{white_, Vec2(0.5f), Vec2(0)};
    return;
  }
  // A small sprite refused by full pages also ends up with its own texture, and keeps it until its
  // size changes or a sweep drops it.
  if (width <= kLargestAtlased && height <= kLargestAtlased && PlaceInAtlas(entry, sprite)) return;
  entry.texture = CreateSpriteTexture(sprite, false, &scratch_);
  ++stats_.texturesCreated;
  entry.sample = UiTexture{entry.texture, Vec2(0), Vec2(1)};
}

bool TextureCache::PlaceInAtlas(UiEntry& entry, const Sprite& sprite) {
  AtlasPage::Region region;
  int page = -1;
  for (int i = 0; i < static_cast<int>(pages_.size()) && page < 0; ++i) {
    if (pages_[static_cast<std::size_t>(i)]->Allocate(entry.width, entry.height, &region)) page = i;
  }
  if (page < 0) {
    if (static_cast<int>(pages_.size()) >= kMaxPages) {
      // Regions handed out this frame must stay put until it is drawn: repack next frame.
      resetWanted_ = true;
      return false;
    }
    pages_.push_back(std::make_unique<AtlasPage>());
    page = static_cast<int>(pages_.size() - 1);
    if (!pages_.back()->Allocate(entry.width, entry.height, &region)) return false;
  }
  AtlasPage& target = *pages_[static_cast<std::size_t>(page)];
  target.Write(region, sprite, &scratch_);
  // A 64 x 32 sprite adds 2048. DropRegion must subtract the same figure, or the page would not
  // return to 0 and be dropped.
  target.liveArea += static_cast<std::int64_t>(entry.width) * entry.height;
  ++stats_.regionsWritten;
  entry.page = page;
  entry.region = region;
  constexpr float kTexel = 1.0f / AtlasPage::kSize;
  entry.sample = UiTexture{target.texture(), Vec2(static_cast<float>(region.x), static_cast<float>(region.y)) * kTexel,
                           Vec2(static_cast<float>(region.width), static_cast<float>(region.height)) * kTexel};
  return true;
}

void TextureCache::DropRegion(UiEntry& entry) {
  if (entry.texture) {
    glDeleteTextures(1, &entry.texture);
    entry.texture = 0;
    ++stats_.texturesFreed;
  }
  if (entry.page >= 0) {
    pages_[static_cast<std::size_t>(entry.page)]->liveArea -= static_cast<std::int64_t>(entry.width) * entry.height;
    entry.page = -1;
  }
}

void TextureCache::DropPage(int page) {
  pages_.erase(pages_.begin() + page);
  ++stats_.texturesFreed;
  // Later pages slide down by one: with page 1 gone, entries on page 2 now say 1. EndFrame drops a
  // page only at live area 0, so no entry still names the removed one.
  for (auto& [id, entry] : ui_) {
    if (entry.page > page) --entry.page;
  }
  if (lastPage_ == page) {
    lastPage_ = -1;
  } else if (lastPage_ > page) {
    --lastPage_;
  }
}

GLuint TextureCache::ForMaterial(const Sprite* sprite) {
  if (!sprite || sprite->width() == 0 || sprite->height() == 0) return white_;
  auto [found, fresh] = materials_.try_emplace(sprite->id());
  MaterialEntry& entry = found->second;
  entry.lastUsedFrame = frame_;
  if (!fresh && entry.revision == sprite->revision()) return entry.texture;
  entry.revision = sprite->revision();
  // A new entry has texture 0 and goes on to creation.
  if (entry.texture && entry.width == sprite->width() && entry.height == sprite->height()) {
    RewriteSpriteTexture(entry.texture, *sprite, true, &scratch_);
    ++stats_.texturesRewritten;
    return entry.texture;
  }
  if (entry.texture) {
    glDeleteTextures(1, &entry.texture);
    ++stats_.texturesFreed;
  }
  entry.width = sprite->width();
  entry.height = sprite->height();
  entry.texture = CreateSpriteTexture(*sprite, true, &scratch_);
  ++stats_.texturesCreated;
  return entry.texture;
}

void TextureCache::EndFrame() {
  ++frame_;
  if (frame_ % kTextureSweepEveryFrames != 0) return;
  for (auto it = ui_.begin(); it != ui_.end();) {
    if (frame_ - it->second.lastUsedFrame > kKeepFrames) {
      DropRegion(it->second);
      it = ui_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = materials_.begin(); it != materials_.end();) {
    if (frame_ - it->second.lastUsedFrame > kKeepFrames) {
      glDeleteTextures(1, &it->second.texture);
      ++stats_.texturesFreed;
      it = materials_.erase(it);
    } else {
      ++it;
    }
  }
  // A page left with no live region goes; it would only be written over again.
  for (int page = static_cast<int>(pages_.size()) - 1; page >= 0; --page) {
    // Counting down keeps the indices still to be checked right when DropPage shifts the later
    // pages.
    if (pages_[static_cast<std::size_t>(page)]->liveArea == 0) DropPage(page);
  }
}

}  // namespace engine::gles3
