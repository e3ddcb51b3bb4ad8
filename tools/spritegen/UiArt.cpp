/*
 * Paints flat UI shapes straight onto a Canvas, measuring from its width and height so that one
 * painter can serve several sizes. Later fills cover earlier ones, so the order of calls within a
 * painter decides what shows: shadows, rims and folds go down first, faces and marks last. Inset
 * gives the rounded box that many painters build on, and Short gives the size for round pieces. No
 * state is kept between painters.
 */
#include "tools/spritegen/UiArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/spritegen/Icons.h"
#include "tools/spritegen/Palette.h"

namespace spritegen::ui {
namespace {

using P = Point;
constexpr float kArtDegrees = std::numbers::pi_v<float> / 180.0f;

// The canvas's box inset by `margin` on every side.
Shape Inset(const Canvas& canvas, float margin, float radius) {
  // Half sizes, as Box takes a centre: a 100-wide canvas with margin 3 gives 47, so the box runs
  // from 3 to 97. A negative margin reaches past the canvas.
  const P half{canvas.width() / 2 - margin, canvas.height() / 2 - margin};
  return Shape::Box(canvas.centre(), half, radius);
}

float Short(const Canvas& canvas) { return std::min(canvas.width(), canvas.height()); }

}  // namespace

void PaintButton(Canvas& canvas, bool round) {
  const float w = canvas.width();
  const float h = canvas.height();
  // Lip and face are the same box, moved half a lip down and half a lip up. With h = 100 the lip
  // is 10, the under box spans 11 to 99 and the face 1 to 89, which leaves 10 units of lip
  // showing.
  const float lip = h * 0.1f;
  const float radius = round ? Short(canvas) / 2 : std::min(h * 0.42f, w / 2);
  const P half{w / 2 - 1, (h - lip) / 2 - 1};
  const Shape under = Shape::Box({w / 2, h / 2 + lip / 2}, half, radius);
  const Shape face = Shape::Box({w / 2, h / 2 - lip / 2}, half, radius);
  canvas.Fill(under, palette::Lip);
  // The gradient ends at h - lip, where the face ends, so the full range of colour falls on the
  // face.
  canvas.Fill(face, Canvas::Vertical(palette::White, Rgba::Hex("#EEF1F5"), 0, h - lip));
  // A soft shine across the top of the face.
  canvas.Fill(Shape::Box({w / 2, h * 0.2f}, {half.x * 0.8f, h * 0.06f}, h * 0.06f), palette::White.WithAlpha(0.5f));
}

void PaintCard(Canvas& canvas, float radius) {
  // The rim is the 2 units left between the insets. The inner radius shrinks by the same 2 to keep
  // the corners concentric, so `radius` must be at least 2.
  canvas.Fill(Inset(canvas, 1, radius), palette::Mist);
  canvas.Fill(Inset(canvas, 3, radius - 2), palette::White);
}

void PaintPill(Canvas& canvas) { canvas.Fill(Inset(canvas, 1, Short(canvas) / 2), palette::White); }

void PaintRibbon(Canvas& canvas) {
  const float w = canvas.width();
  const float h = canvas.height();
  // The banner starts one tail in from each side while the folds reach 1.6 tails, so 0.6 of a tail
  // is tucked beneath it. At w = 200 the fold ends at 32 and the banner begins at 20. The folds
  // must be filled first.
  const float tail = w * 0.1f;
  const Rgba fold = Rgba::Hex("#C9CED8");
  canvas.Fill(Shape::Polygon({{0, h * 0.3f}, {tail * 1.6f, h * 0.3f}, {tail * 1.6f, h}, {0, h}, {tail * 0.6f, h * 0.65f}}), fold);
  canvas.Fill(Shape::Polygon({{w, h * 0.3f}, {w - tail * 1.6f, h * 0.3f}, {w - tail * 1.6f, h}, {w, h}, {w - tail * 0.6f, h * 0.65f}}), fold);
  canvas.Fill(Shape::Box({w / 2, h * 0.42f}, {w / 2 - tail, h * 0.42f - 1}, h * 0.12f), palette::White);
}

void PaintKnob(Canvas& canvas) {
  const P c = canvas.centre();
  const float r = Short(canvas) / 2;
  // The disc stops at 0.86 of the half size to leave room for the shadow, which sits slightly
  // lower and is painted first.
  canvas.Soft(Shape::Circle(c + P{0, r * 0.08f}, r * 0.86f), Rgba::Hex("#000000").WithAlpha(0.25f), r * 0.2f);
  canvas.Fill(Shape::Circle(c, r * 0.86f), palette::White);
}

void PaintDisc(Canvas& canvas) { canvas.Fill(Shape::Circle(canvas.centre(), Short(canvas) / 2 - 1), palette::White); }

void PaintGlow(Canvas& canvas) {
  const P c = canvas.centre();
  const float r = Short(canvas) / 2;
  canvas.Fill(Shape::Circle(c, r), [c, r](P p) {
    // Squaring the falloff fades the rim gently: halfway out t is 0.5 and the alpha 0.25. The
    // clamp keeps points just beyond the radius from turning negative and squaring back to
    // visible.
    const float t = std::clamp(1.0f - std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y)) / r, 0.0f, 1.0f);
    return palette::White.WithAlpha(t * t);
  });
}

void PaintBurst(Canvas& canvas) {
  const P c = canvas.centre();
  const float r = Short(canvas) / 2;
  Shape rays;
  // Twelve thin triangles, 30 degrees apart, with their base corners 7 degrees either side at a
  // fifth of the radius. The hub added below covers those bases.
  for (int k = 0; k < 12; ++k) {
    const float a = 30.0f * static_cast<float>(k);
    const P tip = c + P{std::cos(a * kArtDegrees), std::sin(a * kArtDegrees)} * r;
    const P left = c + P{std::cos((a - 7) * kArtDegrees), std::sin((a - 7) * kArtDegrees)} * (r * 0.2f);
    const P right = c + P{std::cos((a + 7) * kArtDegrees), std::sin((a + 7) * kArtDegrees)} * (r * 0.2f);
    const Shape ray = Shape::Polygon({left, tip, right});
    // Joined into one shape and filled once, so overlapping translucent rays do not add up to
    // brighter patches.
    rays = rays.empty() ? ray : rays | ray;
  }
  canvas.Fill(rays | Shape::Circle(c, r * 0.3f), [c, r](P p) {
    // Solid out to a tenth of the radius, then fading evenly to 0.1 at the tips.
    const float d = std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y)) / r;
    return palette::White.WithAlpha(std::clamp(1.1f - d, 0.0f, 1.0f));
  });
}

void PaintMarker(Canvas& canvas) {
  const float w = canvas.width();
  const float h = canvas.height();
  canvas.Fill(Shape::Polygon({{w / 2, h * 0.12f}, {w * 0.88f, h * 0.88f}, {w * 0.12f, h * 0.88f}}).Grown(1), palette::White);
}

void PaintStep(Canvas& canvas, bool reached) {
  const float h = canvas.height();
  if (!reached) {
    // The radius equals the inset box's half height, which makes the ends fully round; the second
    // fill leaves a 2-unit rim.
    canvas.Fill(Inset(canvas, 1, h / 2 - 1), Rgba::Hex("#CBD2DD"));
    canvas.Fill(Inset(canvas, 3, h / 2 - 3), Rgba::Hex("#E6EAF0"));
    return;
  }
  canvas.Fill(Inset(canvas, 1, h / 2 - 1), palette::Green.Shaded(0.8f));
  canvas.Fill(Inset(canvas, 3, h / 2 - 3), Canvas::Vertical(palette::Green.Shaded(1.3f), palette::Green, 0, h));
  // The gloss stops half a height short of each end, clear of the round caps: a 60 by 20 pip gets
  // it from 10 to 50. The canvas must be wider than it is tall.
  canvas.Fill(Shape::Box({canvas.width() / 2, h * 0.32f}, {canvas.width() / 2 - h * 0.5f, h * 0.08f}, h * 0.08f),
              palette::White.WithAlpha(0.55f));
}

void PaintCurtain(Canvas& canvas) {
  const float h = canvas.height();
  // Past the edges, so no pixel of the rim is half clear when the picture is stretched.
  canvas.Fill(Inset(canvas, -2, 0), Canvas::Vertical(palette::Blue, palette::Purple, 0, h));
}

void PaintTileNormal(Canvas& canvas) { canvas.Fill(Inset(canvas, 4, 18).Outline(2.5f), Rgba::Hex("#D3D9E3")); }

void PaintTileSelected(Canvas& canvas) {
  canvas.Fill(Inset(canvas, 5, 17).Outline(4.5f), palette::Green);
  // A radius of 15 around a point 20 in from the top and right leaves 5 units, level with the
  // frame's own inset.
  const P badge{canvas.width() - 20, 20};
  canvas.Fill(Shape::Circle(badge, 15), palette::Green);
  canvas.Fill(icons::Place(icons::Check(), badge, 20), palette::White);
}

void PaintTileFace(Canvas& canvas) { canvas.Fill(Inset(canvas, 1, 14), Rgba::Hex("#F3F5F9")); }

void PaintTileHighlight(Canvas& canvas) {
  // The soft halo goes first so that the crisp outline stays sharp on top.
  canvas.Soft(Inset(canvas, 8, 16).Outline(4), palette::Yellow.WithAlpha(0.8f), 8);
  canvas.Fill(Inset(canvas, 6, 17).Outline(4.5f), palette::Yellow);
}

void PaintTabTrack(Canvas& canvas, int active) {
  const float w = canvas.width();
  const float h = canvas.height();
  canvas.Fill(Inset(canvas, 1, h / 2 - 1), palette::White.WithAlpha(0.45f));
  const float slot = w / 3;
  // The middle of the slot: at w = 300, slot 1 is centred on 150. `active` is not clamped, so
  // callers must pass 0 to 2.
  const P centre{slot * (static_cast<float>(active) + 0.5f), h / 2};
  // Set 2 units lower and half a unit-step taller than the face above it, so 3 units show below as
  // a lip.
  canvas.Fill(Shape::Box(centre + P{0, 2}, {slot / 2 - 6, h / 2 - 6}, h / 2 - 6), palette::Lip);
  // The raised slot stays blank: the shop writes the active tab's word on it, in the tab's tint.
  canvas.Fill(Shape::Box(centre, {slot / 2 - 6, h / 2 - 7}, h / 2 - 7), palette::White);
}

}  // namespace spritegen::ui
