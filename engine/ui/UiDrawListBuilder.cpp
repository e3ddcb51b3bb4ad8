/*
 * Walks the object tree under each outermost enabled canvas and appends the quads of its images
 * and labels to a draw list. Visit hands a Placement (rect, scale, alpha and screen transform)
 * down from parent to child, each object adjusting its own copy. AddImage and AddText append
 * quads, then AddElement groups the new ones under one element. Quads come out parent first, then
 * children in order.
 */
#include "engine/ui/UiDrawListBuilder.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/asset/AssetStore.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentAs.h"
#include "engine/scene/Scene.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageQuads.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextQuads.h"

namespace engine {
namespace {

// What a component is to the UI pass, found out once per concrete class.
enum Role : std::uint8_t { None = 0, Layout = 1, Group = 2, Picture = 4, Label = 8 };

// Caches the answer per concrete class, so the four dynamic_casts run once for each class on each
// thread. A class derived from Image or Text gets its base's role, and None is remembered too.
// Being thread_local, the map needs no lock. The static_casts in Visit rely on these bits.
std::uint8_t RoleOf(const Component& component) {
  thread_local std::unordered_map<const std::type_info*, std::uint8_t> known;
  const auto found = known.try_emplace(&typeid(component), None);
  if (found.second) {
    std::uint8_t role = None;
    if (dynamic_cast<const RectTransform*>(&component)) role |= Layout;
    if (dynamic_cast<const CanvasGroup*>(&component)) role |= Group;
    if (dynamic_cast<const Image*>(&component)) role |= Picture;
    if (dynamic_cast<const Text*>(&component)) role |= Label;
    found.first->second = role;
  }
  return found.first->second;
}

// Whether an enabled canvas sits above `canvas` (which then draws as part of that one).
bool IsNested(const Canvas& canvas) {
  // Starts at the parent, so a canvas never counts as its own ancestor.
  for (const Transform* at = canvas.transform().parent(); at; at = at->parent()) {
    for (const auto& component : at->gameObject().components()) {
      if (component->isDestroying() || !component->enabled()) continue;
      if (ComponentAs<Canvas>(component.get())) return true;
    }
  }
  return false;
}

bool IsIdentity(Quat rotation, Vec3 scale) {
  return scale == Vec3(1, 1, 1) && rotation.w == 1 && rotation.x == 0 && rotation.y == 0 && rotation.z == 0;
}

}  // namespace

void UiDrawListBuilder::SetDefaultFont(std::shared_ptr<Font> font) {
  defaultFont_ = std::move(font);
  // Marks the search as done, so a font set here is not replaced by the one at the default path,
  // even when it is null.
  lookedForDefault_ = true;
}

Font* UiDrawListBuilder::DefaultFont() {
  if (!lookedForDefault_) {
    // Set before looking, so a missing font is searched for and logged once, not for every label.
    lookedForDefault_ = true;
    AssetStore& store = AssetStore::Main();
    if (store.Has(kDefaultFontPath)) {
      defaultFont_ = store.Load<Font>(kDefaultFontPath);  // a broken file is reported by the store
    } else {
      Log::Info(std::string("No font at ") + kDefaultFontPath + ": labels without a font of their own are not drawn");
    }
  }
  return defaultFont_.get();
}

void UiDrawListBuilder::Build(const Scene& scene, const Display& display, UiDrawList& out) {
  scene.ForEachObjectOfType<Canvas>([&](const Canvas* canvas) {
    // Nested canvases are drawn as part of the one they sit in.
    if (!canvas->enabled() || IsNested(*canvas)) return;
    Placement root;
    root.rect = canvas->ScreenRectOn(display);
    root.scale = canvas->ScaleFactorOn(display);
    Visit(canvas->gameObject(), root, true, out);
  });
}

void UiDrawListBuilder::Visit(const GameObject& object, const Placement& parent, bool isRoot, UiDrawList& out) {
  if (object.isDestroying() || !object.activeInHierarchy()) return;
  // A copy, so changes made for this object reach its children but not its siblings.
  Placement at = parent;
  bool hasGraphic = false;
  // This pass finishes before anything is drawn, because an image or label may be listed ahead of
  // the RectTransform or CanvasGroup that affects it.
  for (const auto& component : object.components()) {
    if (component->isDestroying()) continue;
    const std::uint8_t role = RoleOf(*component);
    if (role == None) continue;
    // The root canvas's own rect is the canvas's screen area, whatever its layout says.
    if ((role & Layout) && !isRoot) at.rect = static_cast<const RectTransform&>(*component).Place(parent.rect, parent.scale);
    if ((role & Group) && component->enabled()) {
      // Nested groups multiply: 0.5 inside 0.5 leaves 0.25.
      at.alpha *= std::clamp(static_cast<const CanvasGroup&>(*component).alpha, 0.0f, 1.0f);
    }
    if (role & (Picture | Label)) hasGraphic = true;
  }
  // A branch faded out completely shows nothing, however its children are set.
  if (!(at.alpha > 0)) return;
  if (!isRoot) {
    const Transform& transform = object.transform();
    const Quat rotation = transform.localRotation();
    const Vec3 scale = transform.localScale();
    if (!IsIdentity(rotation, scale)) {
      const RectTransform* layout = object.GetComponent<RectTransform>();
      const Vec2 pivot = layout ? layout->pivot : Vec2{0.5f, 0.5f};
      // The pivot is a share of the rect: x 100, width 200 and pivot 0.5 put the point at 200.
      const Vec2 point{at.rect.x + pivot.x * at.rect.width, at.rect.y + pivot.y * at.rect.height};
      // The object's own turn applies first, in untransformed layout coordinates, and the parent's
      // placement after it. The rect itself stays unturned, so children are still laid out against
      // a plain rectangle.
      at.toScreen = parent.toScreen.Then(UiAffine::About(point, rotation, scale));
      // Children inherit this placement, so a flattened parent hides the whole branch.
      if (at.toScreen.degenerate()) return;
    }
  }
  if (hasGraphic) {
    for (const auto& component : object.components()) {
      // A disabled image or label is skipped on its own; the object's children are still visited
      // below.
      if (component->isDestroying() || !component->enabled()) continue;
      const std::uint8_t role = RoleOf(*component);
      if (role & Picture) AddImage(static_cast<const Image&>(*component), at, out);
      if (role & Label) AddText(static_cast<const Text&>(*component), at, out);
    }
  }
  for (const Transform* child : object.transform().children()) Visit(child->gameObject(), at, false, out);
}

// Ties the quads from firstQuad to the end of the list to a new element. It must be called
// straight after they are appended, before any others, or it would claim those too.
void UiDrawListBuilder::AddElement(const GameObject& object, const Placement& at, int firstQuad, bool isText,
                                   UiDrawList& out) {
  const int count = static_cast<int>(out.quads.size()) - firstQuad;
  if (count <= 0) return;
  // The index the element will have once it is pushed at the end of this method.
  const int element = static_cast<int>(out.elements.size());
  for (std::size_t q = static_cast<std::size_t>(firstQuad); q < out.quads.size(); ++q) out.quads[q].element = element;
  // The element's rect as drawn: its laid-out rect through the placement, boxed.
  const Rect& r = at.rect;
  Vec2 low{0, 0}, high{0, 0};
  const Vec2 corners[4] = {at.toScreen.Apply({r.x, r.y}), at.toScreen.Apply({r.x + r.width, r.y}),
                           at.toScreen.Apply({r.x + r.width, r.y + r.height}), at.toScreen.Apply({r.x, r.y + r.height})};
  // Starts from a real corner; starting from 0,0 would stretch the box to the screen origin.
  low = high = corners[0];
  for (const Vec2& corner : corners) {
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
  out.elements.push_back({&object, {low.x, low.y, high.x - low.x, high.y - low.y}, firstQuad, count, isText});
}

void UiDrawListBuilder::AddImage(const Image& image, const Placement& at, UiDrawList& out) {
  Color color = image.color;
  // The colour's alpha is clamped before the inherited fade, so an alpha of 2 under a fade of 0.5
  // gives 0.5, not 1.
  color.a = std::clamp(color.a, 0.0f, 1.0f) * at.alpha;
  const int first = static_cast<int>(out.quads.size());
  if (AppendImageQuads(image, at.rect, at.toScreen, color, out.quads) > 0) {
    AddElement(image.gameObject(), at, first, false, out);
  }
}

void UiDrawListBuilder::AddText(const Text& text, const Placement& at, UiDrawList& out) {
  // The scale check also protects the division below, and the negated form rejects NaN.
  if (text.text().empty() || !(at.rect.width > 0) || !(at.rect.height > 0) || !(at.scale > 0)) return;
  Font* font = text.font ? text.font.get() : DefaultFont();
  if (!font) return;
  // Back to reference units: a rect 400 pixels wide at scale 2 is laid out 200 wide.
  // AppendTextQuads multiplies by the same scale, so the two must match.
  const Vec2 box{at.rect.width / at.scale, at.rect.height / at.scale};
  const TextLayout& layout = text.LayOut(box, *font, layouter_);
  const int first = static_cast<int>(out.quads.size());
  // Colours come from the current runs, not the layout, which may be a kept one from before a
  // fade.
  if (AppendTextQuads(layout, text.runs(), *font, text.spriteSheet.get(), at.rect, at.scale, at.toScreen, at.alpha,
                      out.quads) > 0) {
    AddElement(text.gameObject(), at, first, true, out);
  }
}

}  // namespace engine
