#pragma once
// A backend that draws nothing and keeps what it was given: the last frame whole (a copy, so
// it stays readable after the scene changes; its pointers are good until the next frame is
// extracted) and counts of what a real backend would have drawn. Headless tests read it to
// check what is drawn where and in which order, without a GPU.
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
 public:
  struct Counts {
    int meshes = 0;
    int triangles = 0;
    int particles = 0;
    int quads = 0;        // UI quads of every kind
    int glyphQuads = 0;   // of those, letters
  };

  // Frames: each frame is handed over and kept (tests read it). Nothing: none is asked for,
  // for a game nobody watches.
  enum class Keep { Frames, Nothing };
  explicit NullRenderer(Keep keep = Keep::Frames) : keep_(keep) {}

  void Draw(const RenderFrame& frame) override;
  bool wantsFrames() const override { return keep_ == Keep::Frames; }

  const RenderFrame& lastFrame() const { return last_; }
  // Of the last frame.
  const Counts& counts() const { return counts_; }
  int framesDrawn() const { return frames_; }

 private:
  Keep keep_;
  RenderFrame last_;
  Counts counts_;
  int frames_ = 0;
};

}  // namespace engine
