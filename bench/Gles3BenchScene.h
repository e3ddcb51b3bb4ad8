#pragma once
// A frame the size of level 40 with the in-game panel, built by hand for the GLES 3 bench: the
// board pad, 14 sockets and plugs, 7 ropes that sway (their tubes rebuilt every frame), 7
// instruments of two parts each, 40 particles, and a panel of sprites and distance-field text
// from the shipped sprites and font. The same shapes and counts a real board hands the
// backend, without the game around it.
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MaterialTable.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Sprite.h"

namespace bench {

class Gles3BenchScene {
 public:
  // `assets`: the source asset folder (materials, sprites); `font`: a TrueType file for the
  // panel's text, empty for plain blocks instead of glyphs.
  Gles3BenchScene(int width, int height, const std::filesystem::path& assets, const std::filesystem::path& font);

  // Moves the ropes and particles to frame `step` and bumps the ropes' revisions.
  void Step(int step);
  engine::RenderFrame& frame() { return frame_; }

 private:
  void AddBoard();
  void AddPanel(const std::filesystem::path& assets, const std::filesystem::path& font);
  void AddText(const char* text, float x, float baseline, float pixels, engine::Color color);
  std::uint64_t NextId() { return nextId_++; }

  engine::RenderFrame frame_;
  std::vector<std::shared_ptr<engine::MaterialTable>> tables_;
  std::vector<std::unique_ptr<engine::Mesh>> meshes_;
  std::vector<std::size_t> ropeDraws_;  // indices into frame_.meshes
  std::vector<engine::Mesh*> ropeMeshes_;
  std::vector<std::pair<engine::Vec3, engine::Vec3>> ropeEnds_;
  std::vector<std::shared_ptr<engine::Sprite>> sprites_;
  struct Glyph {
    float u0, v0, u1, v1;  // in the atlas, 0..1
    float left, top, width, height, advance;  // at the atlas's size, pixels
  };
  std::vector<Glyph> glyphs_;  // from ' ' to '~'
  float glyphSize_ = 0;
  engine::TextureRef glyphAtlas_;
  std::uint64_t nextId_ = 1;
};

}  // namespace bench
