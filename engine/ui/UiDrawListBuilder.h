#pragma once
// Turns the canvases of a scene into the UI part of a RenderFrame: every visible Image and
// Text under a root canvas, as quads in drawing order (hierarchy order, depth-first: a parent
// under its children, earlier siblings under later ones, root canvases in scene order).
//
// What is drawn: graphics on active objects, enabled, under an enabled canvas. Their colour's
// alpha is multiplied by every enabled CanvasGroup above; anything left fully transparent (an
// input blocker, a faded-out panel) gives no quad and no element. Rects are laid out as
// RectTransform.h says (and as hit tests see them); on top of that the Transform scale and
// rotation of each object below the root canvas turn and scale it about its rect's pivot,
// carrying its children (screens that pop in, spinning rays). Positions of UI Transforms are
// not read. An object scaled to nothing is not drawn.
//
// Runs every frame: it keeps its working room, and labels keep their layouts (Text::LayOut).
#include <memory>

#include "engine/render/RenderFrame.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/UiAffine.h"

namespace engine {

class Display;
class Font;
class GameObject;
class Image;
class Scene;
class Text;

class UiDrawListBuilder {
 public:
  static constexpr const char* kDefaultFontPath = "Fonts/Default";

  // Appends the canvases of `scene`, laid out on `display`, to `out`.
  void Build(const Scene& scene, const Display& display, UiDrawList& out);

  // The font for labels without one: the one set here, else Fonts/Default of the asset store
  // (looked for once, quietly: content without it draws such labels as nothing).
  void SetDefaultFont(std::shared_ptr<Font> font);
  Font* DefaultFont();

 private:
  struct Placement {
    Rect rect;            // laid out, before `toScreen`
    UiAffine toScreen;    // scale and rotation of the objects above
    float alpha = 1;      // canvas groups above
    float scale = 1;      // pixels per reference unit
  };

  void Visit(const GameObject& object, const Placement& parent, bool isRoot, UiDrawList& out);
  void AddImage(const Image& image, const Placement& at, UiDrawList& out);
  void AddText(const Text& text, const Placement& at, UiDrawList& out);
  void AddElement(const GameObject& object, const Placement& at, int firstQuad, bool isText, UiDrawList& out);

  TextLayouter layouter_;
  std::shared_ptr<Font> defaultFont_;
  bool lookedForDefault_ = false;
};

}  // namespace engine
