#include "engine/ui/ImageQuads.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/Image.h"

namespace engine {
namespace {

// The picture's corners in uv space: (0, 0) its top-left, (1, 1) its bottom-right.
struct UvBox {
  Vec2 min{0, 0};
  Vec2 max{1, 1};
};

struct Source {
  TextureRef texture;
  UvBox uv;
};

// What the image shows; false when it shows nothing at all (a sheet frame that is missing).
bool SourceOf(const Image& image, Source& source) {
  if (const SpriteFrame* frame = image.sheetFrame()) {
    const SpriteSheet& sheet = *image.sheet;
    const float width = static_cast<float>(std::max(1, sheet.width()));
    const float height = static_cast<float>(std::max(1, sheet.height()));
    source.texture = {&sheet, sheet.id(), sheet.revision()};
    source.uv.min = {static_cast<float>(frame->x) / width, static_cast<float>(frame->y) / height};
    source.uv.max = {static_cast<float>(frame->x + frame->width) / width,
                     static_cast<float>(frame->y + frame->height) / height};
    return true;
  }
  // A sheet named with a frame it lacks is a mistake in the content: show nothing rather
  // than a block of plain colour.
  if (image.sheet) return false;
  if (image.sprite) source.texture = {image.sprite.get(), image.sprite->id(), image.sprite->revision()};
  return true;
}

class QuadWriter {
 public:
  QuadWriter(const Rect& rect, const UiAffine& placement, const Source& source, Color color,
             std::vector<UiQuad>& quads)
      : rect_(rect), placement_(placement), source_(source), color_(color), quads_(quads) {}

  // A point of the rect, as fractions of its size (0, 0 the top-left).
  void Add(std::array<Vec2, 4> fractions) {
    UiQuad quad;
    for (std::size_t i = 0; i < 4; ++i) {
      const Vec2 f = fractions[i];
      quad.corners[i] = placement_.Apply({rect_.x + f.x * rect_.width, rect_.y + f.y * rect_.height});
      quad.uvs[i] = source_.uv.min + f * (source_.uv.max - source_.uv.min);
    }
    quad.color = color_;
    quad.texture = source_.texture;
    quad.kind = UiQuadKind::Sprite;
    quads_.push_back(quad);
    ++added_;
  }
  int added() const { return added_; }

 private:
  const Rect& rect_;
  const UiAffine& placement_;
  const Source& source_;
  Color color_;
  std::vector<UiQuad>& quads_;
  int added_ = 0;
};

// The point where the ray from the centre at `angle` (radians clockwise from straight up)
// leaves the unit square of fractions.
Vec2 EdgeAt(float angle) {
  const Vec2 direction{std::sin(angle), -std::cos(angle)};
  const float reach = 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
  return Vec2{0.5f, 0.5f} + direction * reach;
}

void AddRadial(QuadWriter& writer, float amount) {
  constexpr float turn = 2.0f * glm::pi<float>();
  const float end = amount * turn;
  // The square's corners, clockwise from the top right, as angles from straight up.
  const std::array<float, 4> corners = {turn / 8, 3 * turn / 8, 5 * turn / 8, 7 * turn / 8};
  const Vec2 centre{0.5f, 0.5f};
  float from = 0;
  for (float corner : corners) {
    if (corner >= end) break;
    writer.Add({centre, EdgeAt(from), EdgeAt(corner), EdgeAt(corner)});
    from = corner;
  }
  writer.Add({centre, EdgeAt(from), EdgeAt(end), EdgeAt(end)});
}

}  // namespace

int AppendImageQuads(const Image& image, const Rect& rect, const UiAffine& placement, Color color,
                     std::vector<UiQuad>& quads) {
  if (!(color.a > 0) || !(rect.width > 0) || !(rect.height > 0)) return 0;
  Source source;
  if (!SourceOf(image, source)) return 0;
  QuadWriter writer(rect, placement, source, color, quads);
  const float amount = image.type == ImageType::Filled ? image.fillAmount() : 1.0f;
  if (!(amount > 0)) return 0;
  if (image.type != ImageType::Filled || amount >= 1.0f) {
    writer.Add({Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
    return writer.added();
  }
  switch (image.fillMethod) {
    case FillMethod::Horizontal:
      writer.Add({Vec2{0, 0}, Vec2{amount, 0}, Vec2{amount, 1}, Vec2{0, 1}});
      break;
    case FillMethod::Vertical:
      writer.Add({Vec2{0, 1 - amount}, Vec2{1, 1 - amount}, Vec2{1, 1}, Vec2{0, 1}});
      break;
    case FillMethod::Radial360:
      AddRadial(writer, amount);
      break;
  }
  return writer.added();
}

}  // namespace engine
