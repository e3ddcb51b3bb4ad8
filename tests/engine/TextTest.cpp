// Text under the engine: UTF-8 reading, the font and its signed-distance glyph atlas, and the
// layout of a label's runs (measure, align, wrap, best fit, inline sprites). The font is the
// one the game ships as its default.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/AssetStore.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteSheet.h"
#include "engine/asset/ReadWholeFile.h"
#include "engine/base/ThirdPartyWarningsOff.h"
#include <stb/stb_truetype.h>
#include "engine/base/ThirdPartyWarningsOn.h"
#include "engine/text/DistanceField.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "engine/ui/RichText.h"
#include "tests/engine/TempFolders.h"

using namespace engine;

namespace {

const std::filesystem::path kShippedAssets = std::filesystem::path(SJ_TEST_FIXTURES).parent_path().parent_path() / "assets";

std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> out;
  std::size_t at = 0;
  while (at < text.size()) out.push_back(NextCodePoint(text, at));
  return out;
}

TEST(Utf8, ReadsEachCodePointAndMarksWhatIsMalformed) {
  struct Case {
    std::string text;
    std::vector<char32_t> read;
  };
  const char32_t bad = kReplacementCharacter;
  const std::vector<Case> cases = {
      {"Ab 1", {U'A', U'b', U' ', U'1'}},
      {"\xC3\xA9t\xC3\xA9", {0xE9, U't', 0xE9}},             // two-byte letters
      {"\xE2\x82\xAC", {0x20AC}},                             // the euro sign
      {"\xF0\x9F\x8E\xB5", {0x1F3B5}},                        // a musical note, four bytes
      {"\x80z", {bad, U'z'}},                                 // a stray continuation byte
      {"\xC3", {bad}},                                        // cut short at the end
      {"\xE2\x82z", {bad, bad, U'z'}},                        // cut short before a letter
      {"\xC0\xAF", {bad, bad}},                               // overlong '/'
      {"\xED\xA0\x80", {bad, bad, bad}},                      // a surrogate
      {"\xF4\x90\x80\x80", {bad, bad, bad, bad}},             // past U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.text), c.read) << c.text;
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearHistory();
    store_ = std::make_unique<AssetStore>(kShippedAssets);
    font_ = store_->Load<Font>("Fonts/Default");
    ASSERT_NE(font_, nullptr) << "the shipped default font does not load";
  }
  void TearDown() override { Log::SetEcho(true); }

  std::unique_ptr<AssetStore> store_;
  std::shared_ptr<Font> font_;
};

TEST_F(FontTest, LoadsThroughTheStoreAsAFontWithItsMetrics) {
  EXPECT_EQ(font_->kind(), AssetKind::Font);
  EXPECT_EQ(font_->path(), "Fonts/Default");
  EXPECT_GT(font_->ascent(), 0.6f);
  EXPECT_LT(font_->ascent(), 1.2f);
  EXPECT_GT(font_->descent(), 0.1f);
  EXPECT_NEAR(font_->lineHeight(), font_->ascent() + font_->descent() + font_->lineGap(), 1e-6f);
  // Loading again hands out the same font, so its atlas is shared by every label.
  EXPECT_EQ(store_->Load<Font>("fonts/default"), font_);
}

TEST_F(FontTest, GlyphImagesAreMadeOnceWhenFirstAskedFor) {
  EXPECT_EQ(font_->imagesMade(), 0);
  const std::uint64_t revision = font_->atlas().sprite().revision();
  const FontGlyph& letter = font_->Glyph(U'H');
  EXPECT_TRUE(letter.hasImage);
  EXPECT_EQ(font_->imagesMade(), 1);
  EXPECT_NE(font_->atlas().sprite().revision(), revision);
  EXPECT_EQ(&font_->Glyph(U'H'), &letter);
  EXPECT_EQ(font_->imagesMade(), 1);
  const FontGlyph& space = font_->Glyph(U' ');
  EXPECT_FALSE(space.hasImage);
  EXPECT_GT(space.advance, 0);
  EXPECT_EQ(font_->imagesMade(), 1);
  // A code point the font lacks still draws (its missing-glyph box) rather than vanishing.
  const FontGlyph& missing = font_->Glyph(0x10FFFD);
  EXPECT_EQ(missing.index, 0);
  EXPECT_GT(missing.advance, 0);
}

TEST_F(FontTest, AGlyphImageHoldsTheDistanceToItsOutline) {
  // 'l' is one upright stroke, a few atlas pixels wide: inside it the distance is well above
  // one half (the outline), and it falls to nothing at the image's margin.
  const FontGlyph& stroke = font_->Glyph(U'l');
  ASSERT_TRUE(stroke.hasImage);
  const Sprite& atlas = font_->atlas().sprite();
  const AtlasRect& at = stroke.atlas;
  int strongest = 0;
  for (int x = at.x; x < at.x + at.width; ++x) strongest = std::max<int>(strongest, atlas.PixelAt(x, at.y + at.height / 2)[3]);
  EXPECT_GT(strongest, 150);
  EXPECT_LT(atlas.PixelAt(at.x, at.y)[3], 40);
  EXPECT_LT(atlas.PixelAt(at.x + at.width - 1, at.y + at.height - 1)[3], 40);
  // The margin is the distance field's reach, in ems at the atlas's size.
  EXPECT_NEAR(stroke.width * GlyphAtlas::kEmPixels, static_cast<float>(at.width), 1e-3f);
  EXPECT_LT(stroke.top, 0);  // it rises above the baseline
}

TEST_F(FontTest, KerningTightensPairsTheFontNames) {
  const FontGlyph& a = font_->Glyph(U'A');
  const FontGlyph& v = font_->Glyph(U'V');
  EXPECT_LT(font_->Kerning(a, v), 0);
  EXPECT_EQ(font_->Kerning(font_->Glyph(U'1'), font_->Glyph(U'1')), 0);
}

// The distance images are stb_truetype's own (stbtt_GetGlyphSDF), made a cheaper way: the same
// box and, pixel for pixel, the same value give or take the flattening of curves.
TEST(DistanceField, AgreesWithStbTrueTypesSignedDistanceImages) {
  std::string bytes;
  ASSERT_EQ(ReadWholeFile(kShippedAssets / "Fonts" / "Default.ttf", bytes), FileRead::Ok);
  stbtt_fontinfo info;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  ASSERT_TRUE(stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0)));
  DistanceFieldMaker maker;
  DistanceImage made;
  for (const float pixelsPerEm : {32.0f, 80.0f}) {
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, pixelsPerEm);
    for (const char32_t c : std::u32string(U"AgJ@%&8?so,!eQ\u00e9")) {
      const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
      int width = 0, height = 0, left = 0, top = 0;
      unsigned char* reference = stbtt_GetGlyphSDF(&info, scale, glyph, 4, 128, 32.0f, &width, &height, &left, &top);
      ASSERT_NE(reference, nullptr);
      ASSERT_TRUE(maker.Make(info, glyph, scale, 4, made));
      EXPECT_EQ(made.width, width);
      EXPECT_EQ(made.height, height);
      EXPECT_EQ(made.left, left);
      EXPECT_EQ(made.top, top);
      int worst = 0, inside = 0;
      double total = 0;
      for (int i = 0; i < width * height; ++i) {
        const int off = std::abs(static_cast<int>(made.pixels[static_cast<std::size_t>(i)]) - reference[i]);
        worst = std::max(worst, off);
        total += off;
        inside += reference[i] >= 128 ? 1 : 0;
      }
      // Four steps are an eighth of a pixel; on the whole they differ by less than the curves are
      // allowed to be flattened (a twentieth of a pixel, 1.6 steps).
      EXPECT_LE(worst, 4) << "glyph U+" << std::hex << static_cast<int>(c) << " at " << pixelsPerEm << " pixels per em";
      EXPECT_LT(total / (width * height), 1.5) << "glyph U+" << std::hex << static_cast<int>(c);
      EXPECT_GT(inside, 0);
      stbtt_FreeSDF(reference, nullptr);
    }
  }
  // A glyph without an outline has no image.
  EXPECT_FALSE(maker.Make(info, stbtt_FindGlyphIndex(&info, ' '), stbtt_ScaleForMappingEmToPixels(&info, 32), 4, made));
}

TEST(FontRead, RefusesWhatIsNotAFont) {
  std::string error;
  EXPECT_EQ(Font::Read({}, &error), nullptr);
  EXPECT_NE(error.find("not a font"), std::string::npos) << error;
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  EXPECT_EQ(Font::Read(png, &error), nullptr);
  EXPECT_NE(error.find("not a"), std::string::npos) << error;
}

TEST(FontRead, AStoreNamesTheBrokenFontFile) {
  Log::SetEcho(false);
  Log::ClearHistory();
  const auto root = testing_support::TempFolders::Fresh("broken-font");
  std::filesystem::create_directories(root / "Fonts");
  {
    std::FILE* file = std::fopen((root / "Fonts" / "Bad.ttf").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("this is no font at all", file);
    std::fclose(file);
  }
  AssetStore store(root);
  EXPECT_EQ(store.Load<Font>("Fonts/Bad"), nullptr);
  ASSERT_FALSE(Log::History().empty());
  EXPECT_NE(Log::History().back().text.find("Fonts/Bad.ttf"), std::string::npos) << Log::History().back().text;
  EXPECT_TRUE(store.Has("Fonts/Bad"));
  EXPECT_FALSE(store.Has("Fonts/Default"));
  Log::SetEcho(true);
}

TEST(GlyphAtlas, PacksWithoutOverlapAndGrowsKeepingWhatItHolds) {
  GlyphAtlas atlas;
  std::vector<std::uint8_t> square(40 * 40, 200);
  std::vector<AtlasRect> places;
  // More 40-pixel squares than the first picture holds.
  for (int i = 0; i < 60; ++i) {
    const std::optional<AtlasRect> place = atlas.Add(40, 40, square.data());
    ASSERT_TRUE(place) << i;
    places.push_back(*place);
  }
  EXPECT_GT(atlas.sprite().height(), GlyphAtlas::kStartHeight);
  EXPECT_EQ(atlas.sprite().width(), GlyphAtlas::kWidth);
  for (std::size_t i = 0; i < places.size(); ++i) {
    const AtlasRect& a = places[i];
    EXPECT_LE(a.x + a.width, atlas.sprite().width());
    EXPECT_LE(a.y + a.height, atlas.sprite().height());
    for (std::size_t j = i + 1; j < places.size(); ++j) {
      const AtlasRect& b = places[j];
      const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  }
  // The first square is still there after the picture grew under it.
  EXPECT_EQ(atlas.sprite().PixelAt(places[0].x + 5, places[0].y + 5)[3], 200);
  EXPECT_EQ(atlas.sprite().PixelAt(places[0].x + 5, places[0].y + 5)[0], 255);
  // One too wide for any picture is refused.
  std::vector<std::uint8_t> wide(static_cast<std::size_t>(GlyphAtlas::kWidth) * 2, 1);
  EXPECT_FALSE(atlas.Add(GlyphAtlas::kWidth, 2, wide.data()));
}

// ---- layout ----

class TextLayoutTest : public FontTest {
 protected:
  TextLayout Lay(const std::string& text, TextStyle style, Vec2 box, const SpriteSheet* sheet = nullptr) {
    TextLayout layout;
    layouter_.LayOut(ParseRichText(text, Color::White()), *font_, sheet, style, box, layout);
    return layout;
  }
  static Rect Bounds(const TextLayout& layout) {
    if (layout.quads.empty()) return {};
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const LaidOutQuad& quad : layout.quads) {
      left = std::min(left, quad.box.x);
      top = std::min(top, quad.box.y);
      right = std::max(right, quad.box.x + quad.box.width);
      bottom = std::max(bottom, quad.box.y + quad.box.height);
    }
    return {left, top, right - left, bottom - top};
  }
  // How far a glyph quad reaches past the letter's ink: the distance field's margin.
  float Margin(float fontSize) const {
    return static_cast<float>(GlyphAtlas::kSpread) / static_cast<float>(GlyphAtlas::kEmPixels) * fontSize;
  }

  TextLayouter layouter_;
};

TEST_F(TextLayoutTest, EachAlignmentPutsTheBlockAtItsSideOfTheBox) {
  const Vec2 box{600, 300};
  TextStyle style;
  style.fontSize = 40;
  const TextLayout centred = Lay("Hello", style, box);
  ASSERT_EQ(centred.quads.size(), 5u);
  const Vec2 size = centred.size;
  struct Case {
    TextHorizontal horizontal;
    TextVertical vertical;
    float left, top;  // where the block of lines starts
  };
  const std::vector<Case> cases = {
      {TextHorizontal::Left, TextVertical::Top, 0, 0},
      {TextHorizontal::Center, TextVertical::Top, (box.x - size.x) / 2, 0},
      {TextHorizontal::Right, TextVertical::Top, box.x - size.x, 0},
      {TextHorizontal::Left, TextVertical::Middle, 0, (box.y - size.y) / 2},
      {TextHorizontal::Center, TextVertical::Middle, (box.x - size.x) / 2, (box.y - size.y) / 2},
      {TextHorizontal::Right, TextVertical::Bottom, box.x - size.x, box.y - size.y},
  };
  const Rect ink = Bounds(centred);
  for (const Case& c : cases) {
    style.horizontal = c.horizontal;
    style.vertical = c.vertical;
    const TextLayout layout = Lay("Hello", style, box);
    const Rect placed = Bounds(layout);
    // The same letters, moved as a whole to where the alignment puts the block.
    EXPECT_NEAR(placed.x - ink.x, c.left - (box.x - size.x) / 2, 1e-3f) << static_cast<int>(c.horizontal);
    EXPECT_NEAR(placed.y - ink.y, c.top - (box.y - size.y) / 2, 1e-3f) << static_cast<int>(c.vertical);
    EXPECT_NEAR(placed.width, ink.width, 1e-3f);
  }
  EXPECT_NEAR(size.y, font_->lineHeight() * 40, 1e-3f);
}

TEST_F(TextLayoutTest, MeasuringSumsAdvancesWithKerning) {
  const float a = font_->Glyph(U'A').advance;
  const float v = font_->Glyph(U'V').advance;
  const float kern = font_->Kerning(font_->Glyph(U'A'), font_->Glyph(U'V'));
  const Vec2 measured = layouter_.Measure(ParseRichText("AV", Color::White()), *font_, nullptr, 50);
  EXPECT_NEAR(measured.x, (a + v + kern) * 50, 1e-3f);
  EXPECT_LT(measured.x, (a + v) * 50);
  EXPECT_NEAR(measured.y, font_->lineHeight() * 50, 1e-3f);
  // Two lines are twice as tall; the wider one sets the width.
  const Vec2 two = layouter_.Measure(ParseRichText("AV\nAVAV", Color::White()), *font_, nullptr, 50);
  EXPECT_NEAR(two.y, 2 * measured.y, 1e-3f);
  EXPECT_GT(two.x, 1.9f * measured.x);
}

TEST_F(TextLayoutTest, LinesBreakBetweenWordsAndNeverRunPastTheBox) {
  TextStyle style;
  style.fontSize = 40;
  style.horizontal = TextHorizontal::Left;
  const std::string text = "Drag a plug onto a socket of its colour";
  const float oneLine = layouter_.Measure(ParseRichText(text, Color::White()), *font_, nullptr, 40).x;
  for (const float width : {oneLine + 1, oneLine * 0.6f, oneLine * 0.35f, 260.0f}) {
    const TextLayout layout = Lay(text, style, {width, 1000});
    EXPECT_EQ(layout.quads.size(), 31u) << width;  // every letter is drawn, the spaces are not
    EXPECT_LE(layout.size.x, width + 1e-3f) << width;
    const Rect ink = Bounds(layout);
    EXPECT_LE(ink.x + ink.width, width + Margin(40)) << width;
    EXPECT_GE(ink.x, -Margin(40)) << width;
    const int lines = static_cast<int>(std::round(layout.size.y / (font_->lineHeight() * 40)));
    EXPECT_EQ(lines, layout.lineCount);
  }
  EXPECT_EQ(Lay(text, style, {oneLine + 1, 1000}).lineCount, 1);
  EXPECT_GE(Lay(text, style, {oneLine * 0.35f, 1000}).lineCount, 3);
  // Without wrapping, one line however narrow the box.
  style.wrap = false;
  const TextLayout unwrapped = Lay(text, style, {100, 1000});
  EXPECT_EQ(unwrapped.lineCount, 1);
  EXPECT_FALSE(unwrapped.fits);
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxBreaksBetweenLetters) {
  TextStyle style;
  style.fontSize = 40;
  const TextLayout layout = Lay("SOCKETJAMSOCKETJAM", style, {150, 1000});
  EXPECT_GT(layout.lineCount, 2);
  EXPECT_LE(layout.size.x, 150 + 1e-3f);
  EXPECT_EQ(layout.quads.size(), 18u);
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestWholeSizeThatFits) {
  TextStyle style;
  style.fontSize = 58;
  style.bestFit = true;
  const Vec2 box{560, 90};
  const TextLayout fitted = Lay("NEW INSTRUMENT!", style, box);
  EXPECT_TRUE(fitted.fits);
  EXPECT_LT(fitted.fontSize, 58);
  EXPECT_EQ(fitted.fontSize, std::floor(fitted.fontSize));
  EXPECT_LE(fitted.size.x, box.x + 1e-3f);
  EXPECT_LE(fitted.size.y, box.y + 1e-3f);
  // One size up would not fit.
  TextStyle larger = style;
  larger.bestFit = false;
  larger.fontSize = fitted.fontSize + 1;
  EXPECT_FALSE(Lay("NEW INSTRUMENT!", larger, box).fits);
  // Text that fits keeps its size; text that cannot fit at the least size takes it.
  EXPECT_EQ(Lay("NEW", style, box).fontSize, 58);
  style.minFontSize = 30;
  const TextLayout floor = Lay("NEW INSTRUMENT! NEW INSTRUMENT! NEW INSTRUMENT!", style, {200, 40});
  EXPECT_EQ(floor.fontSize, 30);
  EXPECT_FALSE(floor.fits);
}

TEST_F(TextLayoutTest, AnInlineSpriteStandsOnTheBaselineAsTallAsTheAscent) {
  // Two frames: a square one and one twice as wide as it is tall.
  auto sheet = std::make_shared<SpriteSheet>(Sprite(96, 32, {}), std::vector<SpriteFrame>{{"coin", 0, 0, 32, 32}, {"wide", 32, 0, 64, 32}});
  TextStyle style;
  style.fontSize = 60;
  style.horizontal = TextHorizontal::Left;
  style.vertical = TextVertical::Top;
  const TextLayout layout = Lay("<sprite=0>H<sprite=1>", style, {1000, 200}, sheet.get());
  ASSERT_EQ(layout.quads.size(), 3u);
  const LaidOutQuad& coin = layout.quads[0];
  const LaidOutQuad& letter = layout.quads[1];
  const LaidOutQuad& wide = layout.quads[2];
  ASSERT_TRUE(coin.isSprite);
  EXPECT_EQ(coin.spriteFrame, 0);
  EXPECT_FALSE(letter.isSprite);
  ASSERT_TRUE(wide.isSprite);
  const float baseline = font_->ascent() * 60;
  EXPECT_NEAR(coin.box.y + coin.box.height, baseline, 1e-3f);
  EXPECT_NEAR(coin.box.height, font_->ascent() * 60, 1e-3f);
  EXPECT_NEAR(coin.box.width, coin.box.height, 1e-3f);
  EXPECT_NEAR(wide.box.width, 2 * wide.box.height, 1e-3f);
  // The letter follows the sprite and the next sprite follows the letter.
  EXPECT_NEAR(coin.box.x, 0, 1e-3f);
  EXPECT_GT(letter.box.x + letter.box.width, coin.box.x + coin.box.width);
  EXPECT_NEAR(wide.box.x, coin.box.width + font_->Glyph(U'H').advance * 60, 1e-3f);
  // The letter's ink rests on the same baseline: its image ends a margin below it.
  EXPECT_NEAR(letter.box.y + letter.box.height, baseline + Margin(60), 60.0f / GlyphAtlas::kEmPixels);
  // Without a sheet the sprites take no room and draw nothing.
  const TextLayout bare = Lay("<sprite=0>H", style, {1000, 200});
  ASSERT_EQ(bare.quads.size(), 1u);
  EXPECT_FALSE(bare.quads[0].isSprite);
}

TEST_F(TextLayoutTest, RunsKeepTheirIndexForTheirColour) {
  TextStyle style;
  const TextLayout layout = Lay("<color=#3D8BFF>SOCKET</color> <color=#FF9A2E>JAM</color>", style, {900, 130});
  ASSERT_EQ(layout.quads.size(), 9u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(layout.quads[i].run, 0);
  for (std::size_t i = 6; i < 9; ++i) EXPECT_EQ(layout.quads[i].run, 2);
}

TEST_F(TextLayoutTest, NothingIsLaidOutInAnEmptyBoxOrAtNoSize) {
  TextStyle style;
  EXPECT_TRUE(Lay("Hello", style, {0, 100}).quads.empty());
  style.fontSize = 0;
  EXPECT_TRUE(Lay("Hello", style, {100, 100}).quads.empty());
  style.fontSize = 40;
  const TextLayout empty = Lay("", style, {100, 100});
  EXPECT_TRUE(empty.quads.empty());
  EXPECT_EQ(empty.lineCount, 0);
  EXPECT_TRUE(empty.fits);
}

}  // namespace
