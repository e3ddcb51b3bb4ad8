/*
 * Draws the icons as shapes on a 100 x 100 square with y growing downward. Icons of one colour
 * come back as a single Shape, its parts joined with | and cut with -, for the caller to colour.
 * The coin, lock, hand and logo need several colours, so they paint themselves in layers around a
 * given centre, and later layers cover earlier ones.
 */
#include "tools/spritegen/Icons.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "tools/spritegen/Palette.h"

namespace spritegen::icons {
namespace {

using P = Point;
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// Because y grows downward, angles turn clockwise on screen: 0 is right, 90 is down and -90 is the
// top.
P OnCircle(P centre, float radius, float degrees) {
  return centre + P{std::cos(degrees * kDegrees), std::sin(degrees * kDegrees)} * radius;
}

// An arrowhead with its tip at `tip`, pointing along `degrees`.
Shape Head(P tip, float degrees, float length, float halfWidth) {
  const P along{std::cos(degrees * kDegrees), std::sin(degrees * kDegrees)};
  const P across{-along.y, along.x};
  // The base lies `length` behind the tip, with a corner to each side. The growth then carries the
  // outline slightly past `tip`.
  const P back = tip - along * length;
  return Shape::Polygon({tip, back + across * halfWidth, back - across * halfWidth}).Grown(1.5f);
}

}  // namespace

Shape Place(const Shape& shape, Point centre, float size) {
  // The move comes first, so the icon's middle (50, 50) already sits on the point that the scaling
  // keeps still. A size of 45.6 scales by 0.456.
  return shape.Moved(centre - P{50, 50}).Scaled(centre, size / 100.0f);
}

Shape Home() {
  const Shape roof = Shape::Capsule({12, 50}, {50, 16}, 7) | Shape::Capsule({50, 16}, {88, 50}, 7);
  // The door is cut from the body before the roof is joined, so it can't bite into the roof.
  const Shape body = Shape::Box({50, 66}, {26, 22}, 5) - Shape::Box({50, 78}, {8, 14}, 3);
  return roof | body;
}

Shape Retry() {
  const P centre{50, 54};
  // Runs clockwise from 300 through 0 to 230, leaving a gap of 70 degrees for the arrowhead.
  const Shape arc = Shape::Arc(centre, 28, 300, 230, 8);
  const P end = OnCircle(centre, 28, 230);
  // At 230 degrees the clockwise direction of travel is 230 + 90 = 320. The tip goes 12 units
  // beyond the arc's end, and the head is 22 long, so its base overlaps the arc by 10.
  return arc | Head(end + P{std::cos(320 * kDegrees), std::sin(320 * kDegrees)} * 12.0f, 320, 22, 16);
}

Shape Gear() {
  Shape gear = Shape::Circle({50, 50}, 27);
  // One tooth at the top is turned in steps of 45 degrees. It reaches down to y 27 while the disc
  // begins at y 23, so the two join without a gap.
  for (int k = 0; k < 8; ++k) gear = gear | Shape::Box({50, 17}, {7.5f, 10}, 3).Turned({50, 50}, 45.0f * static_cast<float>(k));
  return gear - Shape::Circle({50, 50}, 11);
}

Shape Bag() {
  const Shape body = Shape::Box({50, 62}, {30, 26}, 7);
  const Shape handle = Shape::Arc({50, 38}, 15, 180, 360, 5);
  return (body | handle) - Shape::Box({50, 56}, {16, 2.5f}, 2);
}

Shape Play() { return Shape::Polygon({{34, 22}, {80, 50}, {34, 78}}).Grown(5); }

Shape Video() {
  return Shape::Box({40, 50}, {26, 20}, 6) | Shape::Polygon({{68, 50}, {90, 32}, {90, 68}}).Grown(2);
}

Shape Check() { return Shape::Capsule({20, 52}, {40, 72}, 8) | Shape::Capsule({40, 72}, {80, 30}, 8); }

Shape Close() { return Shape::Capsule({28, 28}, {72, 72}, 8) | Shape::Capsule({72, 28}, {28, 72}, 8); }

Shape Sound() {
  const Shape speaker = Shape::Box({24, 50}, {10, 12}, 2) | Shape::Polygon({{26, 38}, {50, 18}, {50, 82}, {26, 62}}).Grown(1);
  // Both arcs pass through 0 degrees, so they open out to the right of the speaker.
  return speaker | Shape::Arc({50, 50}, 16, 315, 45, 5) | Shape::Arc({50, 50}, 32, 310, 50, 5);
}

Shape Vibrate() {
  const Shape phone = Shape::Box({50, 50}, {17, 30}, 6) - Shape::Box({50, 47}, {11, 20}, 2);
  return phone | Shape::Capsule({24, 36}, {24, 64}, 4) | Shape::Capsule({12, 42}, {12, 58}, 4) |
         Shape::Capsule({76, 36}, {76, 64}, 4) | Shape::Capsule({88, 42}, {88, 58}, 4);
}

Shape Clock() {
  return Shape::Circle({50, 54}, 32).Outline(6) | Shape::Capsule({50, 54}, {50, 36}, 5) |
         Shape::Capsule({50, 54}, {63, 62}, 5) | Shape::Box({50, 13}, {8, 5}, 2);
}

Shape Moves() {
  // The head's base is at 88 - 20 = 68 and the shaft runs to 70, so they overlap.
  const Shape right = Shape::Capsule({18, 36}, {70, 36}, 6) | Head({88, 36}, 0, 20, 14);
  const Shape left = Shape::Capsule({30, 66}, {82, 66}, 6) | Head({12, 66}, 180, 20, 14);
  return right | left;
}

Shape Board() {
  Shape board = Shape::Box({50, 50}, {40, 30}, 9);
  for (float x : {28.0f, 50.0f, 72.0f}) {
    for (float y : {38.0f, 62.0f}) board = board - Shape::Circle({x, y}, 7);
  }
  return board;
}

Shape Star() {
  std::vector<P> corners;
  for (int k = 0; k < 10; ++k) {
    // Even points lie on the outer radius and odd ones on the inner, 36 degrees apart from the
    // top. Centring on y 53 balances the star: its top is at 11 and its lower points near 87.
    corners.push_back(OnCircle({50, 53}, k % 2 == 0 ? 42.0f : 19.0f, -90.0f + 36.0f * static_cast<float>(k)));
  }
  return Shape::Polygon(corners).Grown(2);
}

Shape Note() {
  return Shape::Ellipse({36, 72}, {15, 12}) | Shape::Capsule({49, 72}, {49, 18}, 5) |
         Shape::Polygon({{49, 14}, {76, 28}, {76, 42}, {49, 30}});
}

Shape Heart() {
  return Shape::Circle({34, 40}, 19) | Shape::Circle({66, 40}, 19) | Shape::Polygon({{17, 48}, {83, 48}, {50, 86}}).Grown(2);
}

Shape Bolt() { return Shape::Polygon({{60, 8}, {22, 56}, {46, 56}, {38, 92}, {78, 42}, {54, 42}, {64, 8}}); }

Shape Gem() {
  return Shape::Polygon({{30, 22}, {70, 22}, {90, 42}, {50, 86}, {10, 42}}) - Shape::Capsule({16, 42}, {84, 42}, 2);
}

Shape Plug() {
  const Shape body = Shape::Box({50, 52}, {24, 20}, 8);
  const Shape prongs = Shape::Box({39, 22}, {4.5f, 12}, 2) | Shape::Box({61, 22}, {4.5f, 12}, 2);
  return body | prongs | Shape::Capsule({50, 70}, {50, 94}, 7);
}

Shape Cable() {
  // The upper half circle spans x 16 to 44 and the lower one 44 to 72, so they meet in a wave; the
  // straight pieces carry on from both ends.
  return Shape::Arc({30, 52}, 14, 180, 360, 6) | Shape::Arc({58, 52}, 14, 0, 180, 6) |
         Shape::Capsule({72, 52}, {78, 52}, 6) | Shape::Box({84, 52}, {8, 11}, 3) | Shape::Capsule({8, 52}, {16, 52}, 6);
}

void PaintCoin(Canvas& canvas, Point centre, float size) {
  const float r = size / 2;
  // This disc sits slightly lower than the next, so a dark rim shows at the bottom as the coin's
  // thickness.
  canvas.Fill(Shape::Circle(centre + P{0, r * 0.06f}, r * 0.94f), palette::GoldDark);
  canvas.Fill(Shape::Circle(centre, r * 0.92f), palette::GoldDark.Shaded(1.15f));
  canvas.Fill(Shape::Circle(centre, r * 0.78f),
              Canvas::Vertical(Rgba::Hex("#FFE27A"), palette::Gold, centre.y - r, centre.y + r));
  canvas.Fill(Shape::Circle(centre, r * 0.62f).Outline(r * 0.04f), palette::GoldDark.WithAlpha(0.55f));
  canvas.Fill(Place(Star(), centre, r * 0.95f), Rgba::Hex("#FFF3C4"));
  // From 200 to 250 degrees is the upper left, where the shine goes.
  canvas.Fill(Shape::Arc(centre, r * 0.7f, 200, 250, r * 0.06f), palette::White.WithAlpha(0.7f));
}

void PaintLock(Canvas& canvas, Point centre, float size) {
  const float u = size / 100;
  // Maps the icon's 100-unit coordinates to the canvas: with size 50, (70, 42) lands 10 right of
  // and 4 above the centre. Lengths don't pass through it and must be multiplied by `u`
  // themselves.
  const auto at = [&](float x, float y) { return centre + P{(x - 50) * u, (y - 50) * u}; };
  canvas.Fill(Shape::Arc(at(50, 42), 20 * u, 180, 360, 7 * u) | Shape::Capsule(at(30, 42), at(30, 50), 7 * u) |
                  Shape::Capsule(at(70, 42), at(70, 50), 7 * u),
              palette::Steel);
  // The gradient runs over the box's own height, 68 - 26 = 42 to 68 + 26 = 94.
  canvas.Fill(Shape::Box(at(50, 68), P{32, 26} * u, 8 * u), Canvas::Vertical(Rgba::Hex("#FFE07A"), palette::GoldDark, at(0, 42).y, at(0, 94).y));
  canvas.Fill(Shape::Circle(at(50, 63), 7 * u) | Shape::Capsule(at(50, 63), at(50, 78), 3.5f * u), Rgba::Hex("#8A5A12"));
}

void PaintHand(Canvas& canvas, Point centre, float size) {
  const float u = size / 100;
  const auto at = [&](float x, float y) { return centre + P{(x - 50) * u, (y - 50) * u}; };
  const Shape finger = Shape::Capsule(at(44, 16), at(44, 54), 9 * u);
  const Shape palm = Shape::Box(at(56, 66), P{22, 18} * u, 10 * u);
  const Shape knuckles = Shape::Circle(at(60, 50), 8.5f * u) | Shape::Circle(at(74, 54), 8 * u);
  const Shape thumb = Shape::Capsule(at(34, 64), at(24, 50), 7.5f * u);
  // Joined before painting, so the outline follows the whole hand and not each part.
  const Shape hand = finger | palm | knuckles | thumb;
  // The ink goes down first, 4.5 units larger, and the white hand then leaves only its rim
  // showing.
  canvas.Fill(hand.Grown(4.5f * u), palette::Ink);
  canvas.Fill(hand, palette::White);
  canvas.Fill(Shape::Box(at(58, 90), P{20, 6} * u, 3 * u).Grown(3 * u), palette::Ink);
  canvas.Fill(Shape::Box(at(58, 90), P{20, 6} * u, 3 * u), palette::Blue);
}

void PaintLogo(Canvas& canvas, Point centre, float size) {
  const float u = size / 100;
  const auto at = [&](float x, float y) { return centre + P{(x - 50) * u, (y - 50) * u}; };
  // The cable curls away below the plug.
  canvas.Fill(Shape::Arc(at(36, 78), 14 * u, 0, 180, 5 * u) | Shape::Arc(at(64, 78), 14 * u, 180, 360, 5 * u) |
                  Shape::Capsule(at(50, 62), at(50, 78), 5 * u),
              palette::Orange);
  // The prongs reach down to y 35 and the body starts at 28, so painting the body later hides
  // their lower ends.
  canvas.Fill(Shape::Box(at(39, 22), P{4.5f, 13} * u, 2 * u) | Shape::Box(at(61, 22), P{4.5f, 13} * u, 2 * u), palette::Chrome);
  const Shape body = Shape::Box(at(50, 48), P{26, 20} * u, 9 * u);
  // A darker copy 4 units lower stays visible below the body as its thickness, so it must be
  // painted first.
  canvas.Fill(body.Moved(P{0, 4 * u}), palette::Blue.Shaded(0.7f));
  canvas.Fill(body, Canvas::Vertical(palette::Blue.Shaded(1.25f), palette::Blue, at(0, 28).y, at(0, 68).y));
  canvas.Fill(Shape::Capsule(at(34, 38), at(50, 38), 3 * u), palette::White.WithAlpha(0.6f));
}

}  // namespace spritegen::icons
