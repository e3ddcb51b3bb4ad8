/*
 * Turns a glyph's outline into a byte image of signed distances. Make flattens the outline into
 * segments_, with AddCurve and AddCubic cutting the curves, then runs two passes over them. The
 * first leaves in distances_ the squared distance from each pixel centre to the nearest piece; the
 * second walks each row's sorted crossings_ to learn which pixels are inside, and so the sign. The
 * three vectors are working room refilled by each call, so one maker serves one glyph at a time.
 */
#include "engine/text/DistanceField.h"

#include <algorithm>
#include <cmath>

#include "engine/base/ThirdPartyWarningsOff.h"
#include <stb/stb_truetype.h>
#include "engine/base/ThirdPartyWarningsOn.h"

namespace engine {
namespace {

// How far a straight piece may stray from the curve it stands for, pixels.
constexpr float kFlatness = 0.05f;
// Bounds the work for one curve: a bend above 64 * 64 * 0.4 = 1638 pixels gets no further pieces.
constexpr int kMostPieces = 64;

// A bend of 20 pixels gives sqrt(20 / 0.4) = 7.07, so 8 pieces. A straight "curve" has bend 0 and
// still gets one piece, which keeps the outline connected.
int PiecesFor(float bend) {
  // A quadratic's chord strays from it by at most |p0 - 2 p1 + p2| / (8 n^2) with n pieces.
  const float needed = std::sqrt(bend / (8.0f * kFlatness));
  return std::clamp(static_cast<int>(std::ceil(needed)), 1, kMostPieces);
}

}  // namespace

void DistanceFieldMaker::AddCurve(Point from, Point control, Point to) {
  const float bendX = from.x - 2 * control.x + to.x;
  const float bendY = from.y - 2 * control.y + to.y;
  const int pieces = PiecesFor(std::sqrt(bendX * bendX + bendY * bendY));
  Point last = from;
  for (int i = 1; i <= pieces; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(pieces);
    const float u = 1 - t;
    const Point next{u * u * from.x + 2 * u * t * control.x + t * t * to.x, u * u * from.y + 2 * u * t * control.y + t * t * to.y};
    segments_.push_back({last, next});
    last = next;
  }
}

void DistanceFieldMaker::AddCubic(Point from, Point first, Point second, Point to) {
  // A cubic strays from its chords by at most 3/4 of its larger second difference over n^2.
  const float bend1 = std::hypot(from.x - 2 * first.x + second.x, from.y - 2 * first.y + second.y);
  const float bend2 = std::hypot(first.x - 2 * second.x + to.x, first.y - 2 * second.y + to.y);
  // The factor 6 fits the cubic's bound to PiecesFor's formula: 6 / 8 is the 3/4 above.
  const int pieces = PiecesFor(6.0f * std::max(bend1, bend2));
  Point last = from;
  for (int i = 1; i <= pieces; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(pieces);
    const float u = 1 - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    const Point next{a * from.x + b * first.x + c * second.x + d * to.x, a * from.y + b * first.y + c * second.y + d * to.y};
    segments_.push_back({last, next});
    last = next;
  }
}

bool DistanceFieldMaker::Make(const stbtt_fontinfo& font, int glyph, float scale, int spread, DistanceImage& out) {
  out.width = out.height = 0;
  out.pixels.clear();
  if (!(scale > 0)) return false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBoxSubpixel(&font, glyph, scale, scale, 0, 0, &x0, &y0, &x1, &y1);
  // Tested before the box grows, because with the spread added even an empty glyph would have a
  // size.
  if (x0 == x1 || y0 == y1) return false;
  x0 -= spread;
  y0 -= spread;
  x1 += spread;
  y1 += spread;
  const int width = x1 - x0;
  const int height = y1 - y0;

  // The outline as straight pieces, in the image's pixels (y down, from its top-left).
  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetGlyphShape(&font, glyph, &vertices);
  segments_.clear();
  // Font units have y up and the image has y down, so y is negated before the box's corner is
  // taken off. At scale 0.02 with y0 = -18, a point at y = 700 lands on row coordinate -14 + 18 =
  // 4.
  const auto place = [&](float x, float y) { return Point{x * scale - static_cast<float>(x0), -y * scale - static_cast<float>(y0)}; };
  Point start{0, 0}, at{0, 0};
  bool open = false;
  for (int i = 0; i < count; ++i) {
    const stbtt_vertex& v = vertices[i];
    const Point to = place(v.x, v.y);
    switch (v.type) {
      case STBTT_vmove:
        // A contour left open is closed before the next one starts; a gap would let the winding
        // leak along every row that passes through it.
        if (open && (at.x != start.x || at.y != start.y)) segments_.push_back({at, start});
        start = to;
        open = true;
        break;
      case STBTT_vline:
        segments_.push_back({at, to});
        break;
      case STBTT_vcurve:
        AddCurve(at, place(v.cx, v.cy), to);
        break;
      case STBTT_vcubic:
        AddCubic(at, place(v.cx, v.cy), place(v.cx1, v.cy1), to);
        break;
      default:
        break;
    }
    at = to;
  }
  if (open && (at.x != start.x || at.y != start.y)) segments_.push_back({at, start});
  // Freed before the empty check so that both ways out release it.
  stbtt_FreeShape(&font, vertices);
  if (segments_.empty()) return false;

  // Distances, squared, to the nearest piece; farther than the spread reads as the spread.
  const float reach = static_cast<float>(spread);
  distances_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), reach * reach);
  for (const Segment& s : segments_) {
    // Only pixels whose centres can lie within reach are visited. The centre of pixel x is x +
    // 0.5, hence the half; rounding outwards may add a pixel but cannot miss one.
    const int left = std::max(0, static_cast<int>(std::floor(std::min(s.a.x, s.b.x) - reach - 0.5f)));
    const int right = std::min(width - 1, static_cast<int>(std::ceil(std::max(s.a.x, s.b.x) + reach - 0.5f)));
    const int top = std::max(0, static_cast<int>(std::floor(std::min(s.a.y, s.b.y) - reach - 0.5f)));
    const int bottom = std::min(height - 1, static_cast<int>(std::ceil(std::max(s.a.y, s.b.y) + reach - 0.5f)));
    const float dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const float length2 = dx * dx + dy * dy;
    // A piece of no length gets 0 here, which holds t at 0 and measures to its single point
    // instead of dividing by zero.
    const float inverse = length2 > 0 ? 1.0f / length2 : 0.0f;
    for (int y = top; y <= bottom; ++y) {
      const float py = static_cast<float>(y) + 0.5f - s.a.y;
      float* row = &distances_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
      for (int x = left; x <= right; ++x) {
        const float px = static_cast<float>(x) + 0.5f - s.a.x;
        const float t = std::clamp((px * dx + py * dy) * inverse, 0.0f, 1.0f);
        const float ex = px - t * dx, ey = py - t * dy;
        row[x] = std::min(row[x], ex * ex + ey * ey);
      }
    }
  }

  // Inside is where the outline winds round the pixel's centre (non-zero), found along each row
  // from where the pieces cross it.
  out.width = width;
  out.height = height;
  out.left = x0;
  out.top = y0;
  out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // Needs a spread above zero. With a spread of 4 this is 32 per pixel: 2 pixels inside gives 192,
  // 2 outside gives 64, and 4 or more gives 255 (clamped from 256) or 0.
  const float toValue = 128.0f / reach;
  for (int y = 0; y < height; ++y) {
    const float centre = static_cast<float>(y) + 0.5f;
    crossings_.clear();
    for (const Segment& s : segments_) {
      if (s.a.y == s.b.y) continue;
      const bool down = s.b.y > s.a.y;
      const float low = down ? s.a.y : s.b.y;
      const float high = down ? s.b.y : s.a.y;
      // The lower end counts and the upper does not, so a corner exactly at the centre's height,
      // shared by two pieces going the same way, is crossed once and not twice.
      if (centre < low || centre >= high) continue;
      const float x = s.a.x + (centre - s.a.y) * (s.b.x - s.a.x) / (s.b.y - s.a.y);
      crossings_.push_back({x, down ? 1 : -1});
    }
    // Pieces come in outline order, but the sweep below moves through the crossings once, left to
    // right.
    std::sort(crossings_.begin(), crossings_.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int winding = 0;
    std::size_t next = 0;
    for (int x = 0; x < width; ++x) {
      const float across = static_cast<float>(x) + 0.5f;
      while (next < crossings_.size() && crossings_[next].x < across) winding += crossings_[next++].direction;
      const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
      const float distance = std::sqrt(distances_[index]);
      // A crossing exactly at the centre is not yet counted, which does no harm: the distance
      // there is 0 and either sign gives 128.
      const float value = 128.0f + (winding != 0 ? distance : -distance) * toValue;
      out.pixels[index] = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
    }
  }
  return true;
}

}  // namespace engine
