#pragma once
// GPU copies of sprites, uploaded once and refreshed when a sprite's revision changes.
//   - UI sprites go into shared atlas pages when they are small enough, so a panel of icons
//     draws in one call; larger ones get a texture of their own. Quads without a sprite
//     sample a white block on the page in use, so they do not break a batch either.
//   - Material textures get textures of their own that repeat and are mipmapped, kept by the
//     sprite's id and refreshed by its revision.
// Ids (and material sprites) unseen for a while are let go and their textures freed; a page
// whose regions are all gone is freed, and when every page is full the one holding the least
// live area is packed afresh at the start of the next frame.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/gles3/AtlasPage.h"
#include "engine/render/gles3/Gl.h"

namespace engine {
class Sprite;
struct TextureRef;
}  // namespace engine

namespace engine::gles3 {

// Where a UI quad samples: uv' = offset + uv * scale in `texture`.
struct UiTexture {
  GLuint texture = 0;
  Vec2 offset{0};
  Vec2 scale{1};
};

class TextureCache {
 public:
  struct Stats {
    int texturesCreated = 0;   // textures of their own
    int regionsWritten = 0;    // sprites written into atlas pages
    int texturesRewritten = 0; // refreshed in place after a revision change
    int texturesFreed = 0;     // textures and pages
    int pagesReset = 0;
  };

  static constexpr std::uint64_t kKeepFrames = 120;
  // A sprite larger than this either way gets a texture of its own.
  static constexpr int kLargestAtlased = 1024;
  static constexpr int kMaxPages = 3;

  TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  // Packs a page afresh if the last frame found every page full. Call before any lookup.
  void BeginFrame();
  UiTexture ForUi(const TextureRef& ref);
  // The texture of a material's sprite; the white texture for none.
  GLuint ForMaterial(const Sprite* sprite);
  GLuint white() const { return white_; }
  // Lets go of what was not used for kKeepFrames.
  void EndFrame();

  const Stats& stats() const { return stats_; }
  int cachedIds() const { return static_cast<int>(ui_.size() + materials_.size()); }
  int pageCount() const { return static_cast<int>(pages_.size()); }

 private:
  struct UiEntry {
    std::uint64_t revision = 0;
    std::uint64_t lastUsedFrame = 0;
    int width = 0;
    int height = 0;
    int page = -1;  // -1: a texture of its own
    AtlasPage::Region region;
    GLuint texture = 0;
    UiTexture sample;
  };
  struct MaterialEntry {
    std::uint64_t revision = 0;
    std::uint64_t lastUsedFrame = 0;
    int width = 0;
    int height = 0;
    GLuint texture = 0;
  };

  void Store(UiEntry& entry, const Sprite& sprite);
  bool PlaceInAtlas(UiEntry& entry, const Sprite& sprite);
  void DropRegion(UiEntry& entry);
  void DropPage(int page);

  std::unordered_map<std::uint64_t, UiEntry> ui_;
  std::unordered_map<std::uint64_t, MaterialEntry> materials_;  // by sprite id
  std::vector<std::unique_ptr<AtlasPage>> pages_;
  GLuint white_ = 0;
  int lastPage_ = -1;       // where the last textured quad sampled; plain quads follow it
  bool resetWanted_ = false;
  bool reportedMissingId_ = false;
  std::uint64_t frame_ = 0;
  std::vector<std::uint8_t> scratch_;
  Stats stats_;
};

}  // namespace engine::gles3
