#pragma once
// A glyph's signed-distance image made from its outline, as stb_truetype's stbtt_GetGlyphSDF
// defines one: the same box (the glyph's pixel box at `scale`, grown by `spread` on every
// side), and in each pixel 128 plus or minus the distance from its centre to the outline
// times 128 / `spread` (plus inside, minus outside), clamped to a byte.
//
// The way there is cheaper: curves are cut into short straight pieces (never more than a
// twentieth of a pixel off the curve), inside and outside are found a row at a time from
// where the outline crosses it, and each piece measures only the pixels within `spread` of
// it, where stb measures every pixel against every piece of the outline.
#include <cstdint>
#include <vector>

struct stbtt_fontinfo;

namespace engine {

struct DistanceImage {
  int width = 0, height = 0;
  int left = 0, top = 0;  // the box's top-left corner from the glyph's origin, pixels, y down
  std::vector<std::uint8_t> pixels;  // rows from the top
};

class DistanceFieldMaker {
 public:
  // False (and `out` empty) for a glyph with no outline.
  bool Make(const stbtt_fontinfo& font, int glyph, float scale, int spread, DistanceImage& out);

 private:
  struct Point {
    float x, y;
  };
  struct Segment {
    Point a, b;
  };
  struct Crossing {
    float x;
    int direction;
  };
  void AddCurve(Point from, Point control, Point to);
  void AddCubic(Point from, Point first, Point second, Point to);

  // Kept between glyphs so making one allocates nothing once they have grown.
  std::vector<Segment> segments_;
  std::vector<float> distances_;  // squared, per pixel
  std::vector<Crossing> crossings_;
};

}  // namespace engine
