// The UI through the GLES 3 backend: premultiplied blending, distance-field glyphs, sprite
// uvs in and out of the atlas, texture revisions, batching and drawing over the 3D.
#include <memory>

#include "engine/render/MeshShapes.h"
#include "engine/render/Sprite.h"
#include "engine/render/gles3/TextureCache.h"
#include "tests/render/RenderTestSupport.h"

namespace render_test {
namespace {

using engine::RenderFrame;
using engine::Sprite;
using engine::TextureRef;
using engine::UiQuad;
using engine::UiQuadKind;

// uv (0, 0) is the sprite's top-left texel, as its rows run.
UiQuad Quad(float x, float y, float width, float height, Color color, TextureRef texture = {},
            UiQuadKind kind = UiQuadKind::Sprite) {
  UiQuad quad;
  // Corners run clockwise on screen from the top left, and the uvs below follow the same order, so
  // index i in both arrays is one vertex. Reordering one array alone would turn or mirror the
  // sprite.
  quad.corners = {Vec2(x, y), Vec2(x + width, y), Vec2(x + width, y + height), Vec2(x, y + height)};
  quad.uvs = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
  quad.color = color;
  quad.texture = texture;
  quad.kind = kind;
  return quad;
}

// A distance field of a disc: alpha 0.5 on its rim, rising inwards; colour black, which a
// glyph must ignore.
std::shared_ptr<Sprite> DiscField(int size, float radius, float spread) {
  // Zero-filled, so red, green and blue stay black; the loop writes just the alpha byte, at offset
  // 3 of each texel.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4), 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Measured from the texel's centre, hence the half, to the middle of the square.
      const float d = glm::length(Vec2(x + 0.5f, y + 0.5f) - Vec2(size * 0.5f));
      // Alpha falls in a straight line from 1 at radius - spread to 0 at radius + spread. With
      // radius 10.25 and spread 4 it is 1 up to 6.25 texels from the centre, 0.5 at 10.25 and 0
      // from 14.25 on.
      const float value = std::clamp(0.5f + (radius - d) / (2 * spread), 0.0f, 1.0f);
      rgba[static_cast<std::size_t>((y * size + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(value * 255));
    }
  }
  return std::make_shared<Sprite>(size, size, std::move(rgba));
}

// The reference takes the bare pointer, so the caller's shared_ptr must outlive the drawing of any
// frame that holds it. Tests give each sprite its own id within a renderer and repeat that id to
// mean the same texture.
TextureRef Ref(const std::shared_ptr<Sprite>& sprite, std::uint64_t id, std::uint64_t revision = 1) {
  return TextureRef{sprite.get(), id, revision};
}

class Gles3Ui : public Gles3Test {
 protected:
  static RenderFrame UiOnly(int width, int height, Color clear) {
    RenderFrame frame;
    frame.width = width;
    frame.height = height;
    frame.camera.clearColor = clear;
    return frame;
  }
};

TEST_F(Gles3Ui, QuadsBlendPremultipliedOverWhatIsBelow) {
  const auto greenHalf = Solid(4, 4, {0, 255, 0, 128});
  const auto green = Solid(4, 4, {0, 255, 0, 255});
  struct Case {
    const char* name;
    UiQuad quad;
    Color expected;  // over blue
  };
  // Texel and quad colour multiply, and the resulting alpha sets how much blue remains. For "both
  // halves" the alpha is 0.5 * 0.5 = 0.25, giving green 0.25 and blue 1 - 0.25 = 0.75. "Tinted
  // texels" stays opaque, so green halves and no blue is left.
  const Case cases[] = {
      {"plain colour at half alpha", Quad(0, 0, 32, 32, {1, 0, 0, 0.5f}), {0.5f, 0, 0.5f, 1}},
      {"texels at half alpha", Quad(0, 0, 32, 32, Color::White(), Ref(greenHalf, 1)), {0, 0.5f, 0.5f, 1}},
      {"opaque texels, colour at half alpha", Quad(0, 0, 32, 32, {1, 1, 1, 0.5f}, Ref(green, 2)), {0, 0.5f, 0.5f, 1}},
      {"tinted texels", Quad(0, 0, 32, 32, {1, 0.5f, 1, 1}, Ref(green, 2)), {0, 0.5f, 0, 1}},
      {"both halves", Quad(0, 0, 32, 32, {1, 1, 1, 0.5f}, Ref(greenHalf, 1)), {0, 0.25f, 0.75f, 1}},
  };
  for (const Case& c : cases) {
    RenderFrame frame = UiOnly(32, 32, {0, 0, 1, 1});
    frame.ui.quads.push_back(c.quad);
    const Pixels pixels = Render(frame);
    EXPECT_TRUE(Shows(pixels.At(16, 16), c.expected, 3)) << c.name;
  }
}

TEST_F(Gles3Ui, AGlyphIsItsDistanceFieldsInsideInTheTextColour) {
  // Drawn at twice its size, the field puts its rim 10.25 * 2 = 20.5 pixels from the quad's centre
  // at (48, 48).
  const auto disc = DiscField(32, 10.25f, 4);
  RenderFrame frame = UiOnly(96, 96, Color::Black());
  // The 32-texel field drawn at 64 pixels: the disc's rim is 20.5 pixels from the centre,
  // through the middle of a row of pixels.
  frame.ui.quads.push_back(Quad(16, 16, 64, 64, {1, 0.8f, 0.2f, 1}, Ref(disc, 5), UiQuadKind::Glyph));
  const Pixels pixels = Render(frame);
  EXPECT_TRUE(Shows(pixels.At(48, 48), {1, 0.8f, 0.2f, 1}, 2)) << "inside";
  // Row 33 has its centre 14.5 pixels from the middle, or 7.25 texels, where the field holds 0.5 +
  // 3 / 8 = 0.875. Full colour here shows that the alpha is thresholded at the rim and not used
  // directly as opacity.
  EXPECT_TRUE(Shows(pixels.At(48, 48 - 15), {1, 0.8f, 0.2f, 1}, 2)) << "inside, near the rim";
  // The opposite case: 24.5 pixels out is 12.25 texels, where the field still holds 0.25, yet
  // nothing may show.
  EXPECT_TRUE(Shows(pixels.At(48, 48 - 25), Color::Black(), 2)) << "outside, inside the quad";
  EXPECT_TRUE(Shows(pixels.At(20, 20), Color::Black(), 2)) << "the quad's corner";
  // The rim is anti-aliased over about a pixel, not smeared over the field's spread.
  int partial = 0;
  // Walks up to 6 or so pixels either side of the rim, which crosses row 27 at its centre. The
  // text colour's red is 1, so red reads as coverage. Using the field's alpha as opacity would
  // leave about twelve of these thirteen rows partial.
  for (int y = 48 - 26; y <= 48 - 14; ++y) {
    const int red = pixels.At(48, y).r;
    partial += red > 20 && red < 235;
  }
  EXPECT_GE(partial, 1);
  EXPECT_LE(partial, 3);
}

TEST_F(Gles3Ui, SpriteUvsRunFromTheTopLeftInTheAtlasAndInTexturesOfTheirOwn) {
  const auto small = Quarters(2, 2);
  // Above kLargestAtlased, so this one goes through a texture of its own while the small one
  // shares the atlas; both must give the same picture.
  const auto large = Quarters(engine::gles3::TextureCache::kLargestAtlased + 76, 4);
  for (const auto& [name, sprite, id] : {std::tuple{"atlased", small, 1}, std::tuple{"own texture", large, 2}}) {
    RenderFrame frame = UiOnly(64, 64, Color::Black());
    // Two texels over 40 pixels are 20 pixels each, with centres at 22 and 42. The probes at 21
    // and 42 sample at 21.5 and 42.5, just outside those centres.
    frame.ui.quads.push_back(Quad(12, 12, 40, 40, Color::White(), Ref(sprite, static_cast<std::uint64_t>(id))));
    const Pixels pixels = Render(frame);
    // Probes off the texel centres towards the quad's edges: the filter reaches past the
    // sprite there, and must find its own edge texels, not a neighbour's.
    EXPECT_TRUE(Shows(pixels.At(21, 21), {1, 0, 0, 1}, 2)) << name << ": top left";
    EXPECT_TRUE(Shows(pixels.At(42, 21), {0, 1, 0, 1}, 2)) << name << ": top right";
    EXPECT_TRUE(Shows(pixels.At(21, 42), {0, 0, 1, 1}, 2)) << name << ": bottom left";
    EXPECT_TRUE(Shows(pixels.At(42, 42), {1, 1, 1, 1}, 2)) << name << ": bottom right";
    EXPECT_TRUE(Shows(pixels.At(6, 32), Color::Black(), 0)) << name << ": left of the quad";
    // The region's edge filters as a texture of its own would: nothing bleeds in from beside it.
    EXPECT_TRUE(Shows(pixels.At(12, 12), {1, 0, 0, 1}, 2)) << name << ": corner texel";
  }
  // The one page is the small sprite's; the large sprite adds none.
  EXPECT_EQ(renderer_->textureCache().pageCount(), 1);
}

TEST_F(Gles3Ui, ReadPixelsGivesTheTopRowFirst) {
  RenderFrame frame = UiOnly(40, 30, Color::Black());
  // Off-centre and wider than tall, so a flipped or transposed readback fails. GL itself reads the
  // bottom row first, which would put the red at (0, 29).
  frame.ui.quads.push_back(Quad(0, 0, 10, 5, {1, 0, 0, 1}));
  const Pixels pixels = Render(frame);
  EXPECT_TRUE(Shows(pixels.At(0, 0), {1, 0, 0, 1}, 0));
  // The last pixel inside the quad; (10, 0) below is the first one past its right edge. The edges
  // lie on pixel borders, so no tolerance is needed.
  EXPECT_TRUE(Shows(pixels.At(9, 4), {1, 0, 0, 1}, 0));
  EXPECT_TRUE(Shows(pixels.At(0, 29), Color::Black(), 0));
  EXPECT_TRUE(Shows(pixels.At(10, 0), Color::Black(), 0));
  EXPECT_EQ(pixels.At(0, 0).a, 255);
}

TEST_F(Gles3Ui, TheUiDrawsOverThe3D) {
  const engine::Mesh box = engine::MakeBox(Vec3(2));
  const engine::Material red = FlatMaterial({1, 0, 0, 1});
  RenderFrame frame = Frame(64, 64, Vec3(0, 0, -3));
  // The light runs straight into the face the camera sees, so ambient 0.4 plus sun 0.6 give full
  // red, and the probe beside the quad can expect exactly the material's colour.
  LightAlong(frame, Vec3(0, 0, 1), engine::ShadowMode::Soft);
  frame.meshes.push_back(DrawOf(box, Mat4(1), &red));
  frame.ui.quads.push_back(Quad(24, 24, 16, 16, {0, 1, 0, 1}));
  const Pixels pixels = Render(frame);
  EXPECT_TRUE(Shows(pixels.At(32, 32), {0, 1, 0, 1}, 0)) << "the quad, though the box is nearer than any depth";
  EXPECT_TRUE(Shows(pixels.At(16, 32), {1, 0, 0, 1}, 3)) << "the box beside it";
}

TEST_F(Gles3Ui, ASpriteIsUploadedAgainOnlyWhenItsRevisionChanges) {
  // One width for the atlas and one for a texture of its own, since both ways of storing must
  // honour the revision.
  for (const int width : {8, engine::gles3::TextureCache::kLargestAtlased + 1}) {
    SCOPED_TRACE(width);
    auto sprite = Solid(width, 2, {255, 0, 0, 255});
    const auto frameWith = [&](std::uint64_t revision) {
      RenderFrame frame = UiOnly(16, 16, Color::Black());
      frame.ui.quads.push_back(Quad(0, 0, 16, 16, Color::White(), Ref(sprite, 9, revision)));
      return frame;
    };
    // A fresh renderer for each width: id 9 must not be cached from the pass before, and the
    // rewrite count below must start at zero.
    renderer_ = std::make_unique<engine::Gles3Renderer>();
    std::string error;
    ASSERT_TRUE(renderer_->Init(&error)) << error;
    EXPECT_TRUE(Shows(Render(frameWith(1)).At(8, 8), {1, 0, 0, 1}, 0));
    // New pixels, as a growing glyph atlas writes them; the revision tells.
    std::vector<std::uint8_t>& pixels = sprite->EditPixels();
    // Red becomes blue; green and alpha keep their values.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = 0;
      pixels[i + 2] = 255;
    }
    // Drawing with the old revision comes before the new one on purpose: it proves that changed
    // pixels alone cause no upload.
    EXPECT_TRUE(Shows(Render(frameWith(1)).At(8, 8), {1, 0, 0, 1}, 0)) << "same revision: the copy stands";
    EXPECT_TRUE(Shows(Render(frameWith(2)).At(8, 8), {0, 0, 1, 1}, 0)) << "new revision: uploaded";
    // The first upload does not count as a rewrite, and neither does the repeated revision 1.
    EXPECT_EQ(renderer_->textureCache().stats().texturesRewritten, 1) << "in place";
  }
}

TEST_F(Gles3Ui, QuadsSharingATextureOrTheAtlasDrawInOneCall) {
  const auto a = Solid(8, 8, {255, 0, 0, 255});
  const auto b = Solid(16, 4, {0, 255, 0, 255});
  const auto glyphs = DiscField(64, 20, 6);
  const auto wide = Solid(engine::gles3::TextureCache::kLargestAtlased + 1, 4, {0, 0, 255, 255});
  struct Case {
    const char* name;
    std::vector<TextureRef> textures;  // one quad each, in order
    // Either empty, meaning all sprites, or as long as textures, because it is indexed by the same
    // i.
    std::vector<UiQuadKind> kinds;
    int calls;
  };
  // A call ends when the bound texture must change, not when the kind does. The large sprite
  // alternates with the atlas, so its four quads need four calls: grouping them by texture would
  // change which quad lies on top.
  const Case cases[] = {
      {"one sprite", {Ref(a, 1), Ref(a, 1), Ref(a, 1)}, {}, 1},
      {"sprites and plain quads in the atlas", {Ref(a, 1), {}, Ref(b, 2), Ref(a, 1), {}, Ref(b, 2)}, {}, 1},
      {"sprites and glyphs", {Ref(a, 1), Ref(glyphs, 3), Ref(b, 2), Ref(glyphs, 3)},
       {UiQuadKind::Sprite, UiQuadKind::Glyph, UiQuadKind::Sprite, UiQuadKind::Glyph}, 1},
      {"a large sprite between atlased ones", {Ref(a, 1), Ref(wide, 4), Ref(a, 1), Ref(wide, 4)}, {}, 4},
      {"nothing", {}, {}, 0},
  };
  for (const Case& c : cases) {
    RenderFrame frame = UiOnly(64, 64, Color::Black());
    for (std::size_t i = 0; i < c.textures.size(); ++i) {
      // Quads are 8 wide but 4 apart, so neighbours overlap and their order matters.
      frame.ui.quads.push_back(Quad(static_cast<float>(i) * 4, 0, 8, 8, Color::White(), c.textures[i],
                                    c.kinds.empty() ? UiQuadKind::Sprite : c.kinds[i]));
    }
    // The frame has no meshes, so the count below comes from the UI alone.
    renderer_->Draw(frame);
    EXPECT_EQ(renderer_->lastDrawCalls(), c.calls) << c.name;
  }
}

TEST_F(Gles3Ui, TexturesNoLongerDrawnAreFreed) {
  const auto kept = Solid(8, 8, {255, 0, 0, 255});
  const auto dropped = Solid(8, 8, {0, 255, 0, 255});
  const auto droppedLarge = Solid(engine::gles3::TextureCache::kLargestAtlased + 1, 2, {0, 255, 0, 255});
  RenderFrame all = UiOnly(16, 16, Color::Black());
  all.ui.quads = {Quad(0, 0, 4, 4, Color::White(), Ref(kept, 1)), Quad(4, 0, 4, 4, Color::White(), Ref(dropped, 2)),
                  Quad(8, 0, 4, 4, Color::White(), Ref(droppedLarge, 3))};
  renderer_->Draw(all);
  EXPECT_EQ(renderer_->textureCache().cachedIds(), 3);
  RenderFrame keptOnly = all;
  // Keeps the first quad, which draws the kept sprite.
  keptOnly.ui.quads.resize(1);
  // More frames than kKeepFrames, so ids last used in the first frame have aged out by the end of
  // the loop.
  const int frames = static_cast<int>(engine::gles3::TextureCache::kKeepFrames) + 40;
  for (int i = 0; i < frames; ++i) renderer_->Draw(keptOnly);
  EXPECT_EQ(renderer_->textureCache().cachedIds(), 1);
  // The small dropped sprite leaves the cache too, but it was stored in the atlas, so its going
  // frees no texture. The page stays because the kept sprite is still on it.
  EXPECT_EQ(renderer_->textureCache().stats().texturesFreed, 1) << "the large one's own texture";
  EXPECT_EQ(renderer_->textureCache().pageCount(), 1);
  // Nothing drawn at all: the last page goes too.
  for (int i = 0; i < frames; ++i) renderer_->Draw(UiOnly(16, 16, Color::Black()));
  // Empty frames must age the cache as well, or the last sprite and its page would stay for as
  // long as no UI is drawn.
  EXPECT_EQ(renderer_->textureCache().cachedIds(), 0);
  EXPECT_EQ(renderer_->textureCache().pageCount(), 0);
}

}  // namespace
}  // namespace render_test
