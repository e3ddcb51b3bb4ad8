/*
 * Paints the shop's sample pictures for plug, wire and board skins, one function per kind.
 * Coordinates are percentages of the canvas, turned into positions by At and into lengths by U.
 * Depth comes from layering: shadows and darker copies go down first, then the lit surface, then
 * the highlights.
 */
#include "tools/spritegen/SkinArt.h"

#include <algorithm>
#include <cmath>

#include "tools/spritegen/Palette.h"

namespace spritegen::skins {
namespace {

using P = Point;

// Side and top of a plug in the shop's sample colour.
const Rgba kSide = palette::Blue;
const Rgba kTop = palette::Blue.Shaded(1.35f);
const Rgba kShade = palette::Blue.Shaded(0.75f);

// Scales the axes separately, while U follows the shorter side. On a 200 x 100 canvas positions
// spread out sideways but circles stay round.
P At(const Canvas& c, float x, float y) { return {x * c.width() / 100, y * c.height() / 100}; }
float U(const Canvas& c, float length) { return length * std::min(c.width(), c.height()) / 100; }

void Floor(Canvas& c) { c.Fill(Shape::Ellipse(At(c, 50, 86), P{U(c, 30), U(c, 7)}), Rgba::Hex("#000000").WithAlpha(0.12f)); }

}  // namespace

void PaintPattern(Canvas& c, int skin) {
  Floor(c);
  switch (skin) {
    case 0:  // rounded block
      c.Fill(Shape::Box(At(c, 50, 56), P{U(c, 28), U(c, 28)}, U(c, 9)), kShade);
      // The same block 4 units higher, so a strip of the shaded one shows below as a lip. On a
      // square canvas the gradient runs from its top, 52 - 28 = 24, to its bottom at 80.
      c.Fill(Shape::Box(At(c, 50, 52), P{U(c, 28), U(c, 28)}, U(c, 9)), Canvas::Vertical(kTop, kSide, U(c, 24), U(c, 80)));
      break;
    case 1:  // cylinder
      // The ellipse rounds off the bottom edge at y 80, and the lighter one painted next is
      // centred on the box's top edge at 32.
      c.Fill(Shape::Box(At(c, 50, 56), P{U(c, 26), U(c, 24)}, U(c, 2)) | Shape::Ellipse(At(c, 50, 80), P{U(c, 26), U(c, 8)}), kSide);
      c.Fill(Shape::Ellipse(At(c, 50, 32), P{U(c, 26), U(c, 8)}), kTop);
      break;
    case 2:  // block
      c.Fill(Shape::Polygon({At(c, 24, 36), At(c, 76, 36), At(c, 76, 82), At(c, 24, 82)}), kSide);
      c.Fill(Shape::Polygon({At(c, 24, 36), At(c, 36, 22), At(c, 88, 22), At(c, 76, 36)}), kTop);
      c.Fill(Shape::Polygon({At(c, 76, 36), At(c, 88, 22), At(c, 88, 68), At(c, 76, 82)}), kShade);
      break;
    case 3:  // capsule
      c.Fill(Shape::Capsule(At(c, 50, 36), At(c, 50, 64), U(c, 22)), Canvas::Vertical(kTop, kSide, U(c, 14), U(c, 86)));
      c.Fill(Shape::Capsule(At(c, 40, 30), At(c, 40, 44), U(c, 4)), palette::White.WithAlpha(0.55f));
      break;
    case 4:  // ball
      c.Fill(Shape::Circle(At(c, 50, 52), U(c, 30)), Canvas::Vertical(kTop, kShade, U(c, 22), U(c, 82)));
      c.Fill(Shape::Circle(At(c, 40, 40), U(c, 8)), palette::White.WithAlpha(0.55f));
      break;
    // Also catches skin numbers outside 0..4.
    default:  // cone
      c.Fill(Shape::Polygon({At(c, 50, 16), At(c, 78, 78), At(c, 22, 78)}) | Shape::Ellipse(At(c, 50, 78), P{U(c, 28), U(c, 8)}),
             Canvas::Vertical(kTop, kSide, U(c, 16), U(c, 86)));
      break;
  }
}

// Skins 1 and 2 get their own treatment; other values give the plain wire.
void PaintWire(Canvas& c, int skin) {
  const Rgba colours[3] = {palette::Blue, palette::Orange, palette::Green};
  for (int k = 0; k < 3; ++k) {
    Rgba tone = colours[k];
    if (skin == 1) tone = tone.Shaded(0.72f);
    if (skin == 2) tone = tone.Shaded(1.2f);
    const float y = 30.0f + 20.0f * static_cast<float>(k);
    Shape wave;
    const int steps = 24;
    for (int i = 0; i < steps; ++i) {
      const float x0 = 12.0f + 76.0f * static_cast<float>(i) / steps;
      const float x1 = 12.0f + 76.0f * static_cast<float>(i + 1) / steps;
      // Adding k shifts the phase, so the three wires don't run in parallel.
      const float y0 = y + 6.0f * std::sin(x0 * 0.12f + static_cast<float>(k));
      const float y1 = y + 6.0f * std::sin(x1 * 0.12f + static_cast<float>(k));
      const Shape piece = Shape::Capsule(At(c, x0, y0), At(c, x1, y1), U(c, 5));
      // The 24 pieces are joined before painting, so the outline and the translucent layers follow
      // one wire instead of overlapping at the joints.
      wave = wave.empty() ? piece : wave | piece;
    }
    c.Fill(wave, tone);
    if (skin == 2) c.Soft(wave.Grown(U(c, 2)), tone.WithAlpha(0.35f), U(c, 4));
    // The tone is already darkened, so this edge ends up at 0.72 * 0.7, about half the original
    // brightness.
    if (skin == 1) c.Fill(wave.Outline(U(c, 0.8f)), tone.Shaded(0.7f));
    // Shrinking radius 5 by 3.6 leaves 1.4, and moving it up by 2 puts the shine 0.6 to 3.4 units
    // above the middle, well inside the wire.
    c.Fill(wave.Moved(P{0, -U(c, 2)}).Grown(-U(c, 3.6f)), palette::White.WithAlpha(0.5f));
  }
}

void PaintBoard(Canvas& c, int skin) {
  // Clamped to the six pads, so an unknown skin shows the nearest one.
  const Rgba pad = palette::Pads[std::clamp(skin, 0, 5)];
  c.Fill(Shape::Box(At(c, 50, 56), P{U(c, 40), U(c, 30)}, U(c, 8)), pad.Shaded(0.75f));
  c.Fill(Shape::Box(At(c, 50, 52), P{U(c, 40), U(c, 30)}, U(c, 8)), pad);
  for (float x : {28.0f, 50.0f, 72.0f}) {
    for (float y : {40.0f, 64.0f}) {
      c.Fill(Shape::Circle(At(c, x, y), U(c, 7.5f)), pad.Shaded(0.6f));
      // One unit lower than the rim circle, which leaves 3.5 units of rim above and 1.5 below, so
      // the hole looks sunken.
      c.Fill(Shape::Circle(At(c, x, y + 1), U(c, 5)), pad.Shaded(0.45f));
    }
  }
}

}  // namespace spritegen::skins
