/*
 * Paints one of eight instrument pictures as a stack of filled shapes, back to front, so later
 * parts cover the ends and edges of earlier ones. Paint picks the body colour and the set of inks,
 * fits a square design frame to the canvas and hands both to the painter for that index. The
 * painters pick inks by role and use the same geometry either way, which is what keeps the
 * coloured picture and the silhouette aligned. A new part has to take its colour from the ink or
 * through Own, or it would show in full colour in the silhouette.
 */
#include "tools/spritegen/InstrumentArt.h"

#include <algorithm>

#include "tools/spritegen/Icons.h"
#include "tools/spritegen/Palette.h"

namespace spritegen::instruments {
namespace {

using P = Point;

// The colours one picture is painted with; a silhouette paints everything in two greys.
struct Ink {
  // ColourInk and ShadowInk fill these by position, and as they share one type, a changed order
  // would still compile and silently swap colours.
  Rgba body, light, white, chrome, dark, glass, accent;
  bool silhouette = false;

  // A part's own colour (bread, wood, a smoothie), or the silhouette grey.
  Rgba Own(const Rgba& colour, const Rgba& grey) const { return silhouette ? grey : colour; }
};

Ink ColourInk(const Rgba& body) {
  return {body, body.Shaded(1.35f), palette::White, palette::Chrome, palette::Rubber, palette::Glass, palette::Glow, false};
}

// Only chrome and dark get the line grey, so those parts stay visible as details. Highlights in
// white get the same grey as the body beneath them and disappear.
Ink ShadowInk() {
  const Rgba flat = palette::Shadow;
  const Rgba line = palette::ShadowLine;
  return {flat, flat, flat, line, line, flat, flat, true};
}

// Maps the 100-unit design box onto the canvas (kept square, centred).
struct Frame {
  // Canvas position of the design box's top left corner. On a 200 x 100 canvas the side is 100, so
  // origin is (50, 0), unit is 1 and f(50, 50) gives (100, 50).
  P origin;
  float unit;
  P operator()(float x, float y) const { return origin + P{x, y} * unit; }
  // Lengths and half-extents are scaled but not shifted; adding origin here would change sizes on
  // a canvas that isn't square.
  float operator()(float length) const { return length * unit; }
  P Size(float x, float y) const { return P{x, y} * unit; }
};

void Fan(Canvas& c, const Frame& f, const Ink& ink) {
  c.Fill(Shape::Ellipse(f(50, 90), f.Size(26, 7)), ink.white);
  c.Fill(Shape::Box(f(50, 74), f.Size(4, 14), f(2)), ink.chrome);
  const P hub = f(50, 40);
  // The outline reaches 4 units to both sides of radius 33, giving a ring from 29 to 37.
  c.Fill(Shape::Circle(hub, f(33)).Outline(f(4)), ink.body);
  c.Fill(Shape::Capsule(f(17, 40), f(83, 40), f(1.5f)) | Shape::Capsule(f(50, 7), f(50, 73), f(1.5f)), ink.body.WithAlpha(0.5f));
  for (int k = 0; k < 3; ++k) {
    // One upright blade, from y 7 to 39, is turned about the hub to 15, 135 and 255 degrees. The
    // hub is painted last to hide the inner tips.
    c.Fill(Shape::Ellipse(f(50, 23), f.Size(9, 16)).Turned(hub, 120.0f * static_cast<float>(k) + 15.0f), ink.light);
  }
  c.Fill(Shape::Circle(hub, f(7)), ink.white);
}

void Lamp(Canvas& c, const Frame& f, const Ink& ink) {
  c.Fill(Shape::Ellipse(f(50, 90), f.Size(22, 6)), ink.white);
  c.Fill(Shape::Capsule(f(50, 88), f(50, 54), f(3.5f)), ink.chrome);
  // The bulb spans y 52 to 72; the shade painted next covers it down to about 60, so only the
  // lower part shows.
  c.Fill(Shape::Circle(f(50, 62), f(10)), ink.accent);
  c.Fill(Shape::Polygon({f(32, 20), f(68, 20), f(86, 58), f(14, 58)}).Grown(f(2)), ink.body);
  c.Fill(Shape::Capsule(f(30, 30), f(38, 24), f(3)), ink.white.WithAlpha(0.5f));
  for (int k = 0; k < 3; ++k) {
    const float x = 34.0f + 16.0f * static_cast<float>(k);
    // The rays spread away from the middle: x 34 ends at 34 - 16 * 0.3 = 29.2, x 50 stays upright
    // and x 66 ends at 70.8.
    c.Fill(Shape::Capsule(f(x, 72), f(x + (x - 50) * 0.3f, 80), f(2)), ink.accent);
  }
}

void Washing(Canvas& c, const Frame& f, const Ink& ink) {
  c.Fill(Shape::Box(f(50, 54), f.Size(36, 40), f(8)), ink.body);
  c.Fill(Shape::Box(f(50, 22), f.Size(32, 6), f(3)), ink.white);
  c.Fill(Shape::Circle(f(72, 22), f(3.5f)) | Shape::Circle(f(62, 22), f(2.5f)), ink.dark);
  c.Fill(Shape::Circle(f(50, 60), f(23)), ink.chrome);
  // Five units smaller than the chrome disc, which stays visible around it as the door's rim.
  c.Fill(Shape::Circle(f(50, 60), f(18)), ink.glass);
  c.Fill(Shape::Circle(f(44, 66), f(4)) | Shape::Circle(f(56, 58), f(3)) | Shape::Circle(f(50, 70), f(2.5f)),
         ink.white.WithAlpha(0.8f));
}

void Toaster(Canvas& c, const Frame& f, const Ink& ink) {
  // In the silhouette bread gets the body grey and crust the line grey, so a slice keeps a visible
  // border.
  const Rgba bread = ink.Own(Rgba::Hex("#EDBB74"), ink.body);
  const Rgba crust = ink.Own(Rgba::Hex("#C98A3E"), ink.chrome);
  for (float x : {36.0f, 64.0f}) {
    c.Fill(Shape::Box(f(x, 32), f.Size(11, 14), f(5)), crust);
    c.Fill(Shape::Box(f(x, 33), f.Size(8.5f, 12), f(4)), bread);
  }
  // The body starts at y 40 while the slices reach down to 46, so it has to come after them to
  // make them look pushed in.
  c.Fill(Shape::Box(f(50, 64), f.Size(40, 24), f(12)), ink.body);
  c.Fill(Shape::Box(f(36, 44), f.Size(10, 2.5f), f(2)) | Shape::Box(f(64, 44), f.Size(10, 2.5f), f(2)), ink.dark);
  c.Fill(Shape::Capsule(f(22, 56), f(40, 56), f(2.5f)), ink.white.WithAlpha(0.5f));
  c.Fill(Shape::Box(f(93, 62), f.Size(4, 9), f(2)), ink.chrome);
  c.Fill(Shape::Box(f(30, 90), f.Size(6, 3), f(1.5f)) | Shape::Box(f(70, 90), f.Size(6, 3), f(1.5f)), ink.dark);
}

void Blender(Canvas& c, const Frame& f, const Ink& ink) {
  // The line grey keeps the drink's level visible in the silhouette, where the jar is flat grey.
  const Rgba smoothie = ink.Own(Rgba::Hex("#FF8FC7"), ink.chrome);
  c.Fill(Shape::Polygon({f(34, 20), f(66, 20), f(62, 68), f(38, 68)}).Grown(f(1)), ink.glass.WithAlpha(0.9f));
  c.Fill(Shape::Polygon({f(36.5f, 44), f(63.5f, 44), f(62, 67), f(38, 67)}), smoothie);
  c.Fill(Shape::Capsule(f(40, 26), f(39, 60), f(2)), ink.white.WithAlpha(0.6f));
  c.Fill(Shape::Box(f(50, 17), f.Size(19, 5), f(2)), ink.dark);
  c.Fill(Shape::Polygon({f(30, 70), f(70, 70), f(76, 93), f(24, 93)}).Grown(f(2)), ink.body);
  c.Fill(Shape::Circle(f(50, 82), f(4.5f)), ink.white);
}

void Maracas(Canvas& c, const Frame& f, const Ink& ink) {
  const Rgba wood = ink.Own(palette::Wood, ink.chrome);
  c.Fill(Shape::Capsule(f(38, 50), f(26, 88), f(4)) | Shape::Capsule(f(62, 50), f(74, 88), f(4)), wood);
  c.Fill(Shape::Ellipse(f(38, 34), f.Size(15, 20)).Turned(f(38, 34), 20), ink.body);
  c.Fill(Shape::Ellipse(f(64, 34), f.Size(15, 20)).Turned(f(64, 34), -20), ink.white);
  // Shares the white head's centre, width and tilt, so the band ends exactly at the head's sides.
  // Change them together.
  c.Fill(Shape::Ellipse(f(64, 34), f.Size(15, 4)).Turned(f(64, 34), -20), ink.body);
  c.Fill(Shape::Ellipse(f(33, 26), f.Size(4, 6)).Turned(f(33, 26), 20), ink.white.WithAlpha(0.55f));
}

void Tambourine(Canvas& c, const Frame& f, const Ink& ink) {
  const P centre = f(50, 50);
  c.Fill(Shape::Circle(centre, f(36)), ink.body);
  c.Fill(Shape::Circle(centre, f(28)), ink.Own(palette::Cream, ink.body));
  for (int k = 0; k < 6; ++k) {
    // The box sits at the top of the rim, 36 units from the centre, and is turned in steps of 60
    // degrees to place six jingles.
    c.Fill(Shape::Box(f(50, 14), f.Size(7, 4), f(2)).Turned(centre, 60.0f * static_cast<float>(k)), ink.chrome);
  }
  // With y down, 180 degrees is left and 270 is up, so this highlight lies at the upper left.
  c.Fill(Shape::Arc(centre, f(22), 200, 250, f(2.5f)), ink.white.WithAlpha(0.6f));
}

void Trangle(Canvas& c, const Frame& f, const Ink& ink) {
  c.Fill(Shape::Capsule(f(50, 4), f(50, 16), f(1.5f)), ink.dark);
  // The gap near the lower left corner is cut out of the shape, not painted over, so whatever is
  // behind it shows through.
  const Shape frame = Shape::Polygon({f(50, 16), f(86, 82), f(14, 82)}).Outline(f(4.5f)) - Shape::Circle(f(18, 78), f(7));
  c.Fill(frame, ink.body);
  c.Fill(Shape::Capsule(f(68, 44), f(94, 22), f(2.5f)), ink.chrome);
  c.Fill(Shape::Circle(f(94, 22), f(4)), ink.dark);
}

}  // namespace

void Paint(Canvas& canvas, int index, bool coloured) {
  // Indexed like Names and the switch below, not in the palette's order; the three must change
  // together.
  static const Rgba bodies[8] = {palette::Blue,   palette::Yellow, palette::Green,  palette::Red,
                                 palette::Pink,   palette::Orange, palette::Purple, palette::DarkBlue};
  // Keeps the table lookup in range: -1 paints the fan and 9 the last instrument, which the
  // default case handles.
  index = std::clamp(index, 0, 7);
  const Ink ink = coloured ? ColourInk(bodies[index]) : ShadowInk();
  const float side = std::min(canvas.width(), canvas.height());
  const Frame frame{P{(canvas.width() - side) / 2, (canvas.height() - side) / 2}, side / 100.0f};
  switch (index) {
    case 0: Fan(canvas, frame, ink); break;
    case 1: Lamp(canvas, frame, ink); break;
    case 2: Washing(canvas, frame, ink); break;
    case 3: Toaster(canvas, frame, ink); break;
    case 4: Blender(canvas, frame, ink); break;
    case 5: Maracas(canvas, frame, ink); break;
    case 6: Tambourine(canvas, frame, ink); break;
    default: Trangle(canvas, frame, ink); break;
  }
}

}  // namespace spritegen::instruments
