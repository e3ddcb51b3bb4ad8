#pragma once
// The extraction stage: once a frame it turns the scene into a RenderFrame, the plain data
// every backend draws from.
//   camera     Camera::Main's rule (the first active, enabled camera marked isMain, else the
//              first active, enabled one): its placement, projection for the display's shape,
//              clear colour, field of view and culling mask
//   light      the first active, enabled Light, with its shadow mode
//   meshes     every enabled MeshRenderer on an active object whose layer the camera draws,
//              with a mesh that has triangles: world matrix, mesh and its id and revision,
//              first material, layer, whether it casts a shadow
//   particles  every live particle of enabled ParticleSystems on layers the camera draws
//   ui         the canvases' quads (UiDrawListBuilder.h); drawn with or without a camera
// With no camera there are no meshes and no particles.
//
// Runs every frame: the frame's lists are emptied, not freed, and the scene's type lists are
// read in place, so a frame like the last one allocates nothing.
#include "engine/render/RenderFrame.h"
#include "engine/ui/UiDrawListBuilder.h"

namespace engine {

class Display;
class Scene;

class FrameExtractor {
 public:
  // `display` is the one the scene's camera and canvases are laid out for (Display::Main()
  // of the running application).
  void Extract(const Scene& scene, const Display& display, RenderFrame& frame);

  UiDrawListBuilder& ui() { return ui_; }

 private:
  UiDrawListBuilder ui_;
};

}  // namespace engine
