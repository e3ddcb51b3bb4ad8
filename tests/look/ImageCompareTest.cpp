// The picture comparison the gallery check relies on, and what the gallery does to its pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/gallery/Gallery.h"
#include "game/gallery/GalleryPicture.h"
#include "tests/look/ImageCompare.h"

namespace {

// Builds an opaque picture of one colour, four bytes to a pixel, row after row.
GalleryPicture Flat(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  GalleryPicture picture;
  picture.width = width;
  picture.height = height;
  for (int i = 0; i < width * height; ++i) picture.rgba.insert(picture.rgba.end(), {r, g, b, 255});
  return picture;
}

// Repaints one pixel and leaves its alpha alone. The caller keeps x and y inside the picture: (2,
// 1) in one 3 wide starts at byte (1 * 3 + 2) * 4 = 20.
void Paint(GalleryPicture& picture, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::uint8_t* pixel = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
  pixel[0] = r;
  pixel[1] = g;
  pixel[2] = b;
}

TEST(ImageCompare, SmallShadingPassesAndRealChangesDoNot) {
  const GalleryPicture base = Flat(20, 20, 100, 150, 200);  // 400 pixels: 2 may differ
  struct Case {
    const char* what;
    int changed;            // pixels repainted, from the top left
    std::uint8_t red;       // their new red
    bool matches;
  };
  // The base red is 100, so 124 is exactly 24 away and passes while 125 is 25 away and counts. The
  // default share allows 400 * 0.005 = 2 differing pixels, which puts the limit between the cases
  // of two and three.
  const std::vector<Case> cases = {
      {"the same picture", 0, 100, true},
      {"every pixel shaded by the threshold", 400, 124, true},
      {"one pixel far off", 1, 255, true},
      {"two pixels far off", 2, 255, true},
      {"three pixels far off", 3, 255, false},
      {"every pixel just past the threshold", 400, 125, false},
  };
  for (const Case& c : cases) {
    GalleryPicture drawn = base;
    // Fills row by row, 20 being the base's width: i = 21 lands on (1, 1).
    for (int i = 0; i < c.changed; ++i) Paint(drawn, i % 20, i / 20, c.red, 150, 200);
    const ImageComparison result = CompareImages(base, drawn);
    EXPECT_EQ(result.matches, c.matches) << c.what << ": " << result.Describe();
  }
}

TEST(ImageCompare, PicturesOfAnotherSizeNeverMatch) {
  // Both pictures have 24 pixels and so buffers of equal length; only the width and height tell
  // them apart.
  const ImageComparison result = CompareImages(Flat(4, 6, 0, 0, 0), Flat(6, 4, 0, 0, 0));
  EXPECT_FALSE(result.matches);
  EXPECT_FALSE(result.sameSize);
  EXPECT_EQ(result.Describe(), "the pictures differ in size");
}

TEST(ImageCompare, TheDifferencePictureMarksExactlyTheDifferingPixels) {
  const GalleryPicture base = Flat(3, 2, 10, 10, 10);
  GalleryPicture drawn = base;
  Paint(drawn, 2, 1, 250, 10, 10);
  const ImageComparison result = CompareImages(base, drawn);
  ASSERT_TRUE(result.sameSize);
  EXPECT_EQ(result.differing, 1);
  // Red went from 10 to 250; the other channels are unchanged.
  EXPECT_EQ(result.largest, 240);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const std::uint8_t* pixel = &result.difference.rgba[(static_cast<std::size_t>(y) * 3 + x) * 4];
      const bool magenta = pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 255;
      // The remaining five pixels are faded to 160 + 10 / 3 = 163 in each channel, so none of them
      // reads as magenta.
      EXPECT_EQ(magenta, x == 2 && y == 1) << x << "," << y;
    }
  }
}

TEST(GalleryPicture, HalvingAveragesEachBlockOfFour) {
  GalleryPicture picture = Flat(5, 3, 0, 0, 0);  // the odd last column and row are dropped
  Paint(picture, 0, 0, 200, 40, 0);
  Paint(picture, 1, 0, 100, 40, 0);
  Paint(picture, 0, 1, 0, 40, 0);
  Paint(picture, 1, 1, 100, 40, 4);
  const GalleryPicture half = picture.Halved();
  ASSERT_EQ(half.width, 2);
  ASSERT_EQ(half.height, 1);
  // Red averages (200 + 100 + 0 + 100) / 4 = 100. Blue, below, is 4 / 4 = 1, from a single pixel
  // of the block.
  EXPECT_EQ(half.rgba[0], 100);
  EXPECT_EQ(half.rgba[1], 40);
  EXPECT_EQ(half.rgba[2], 1);
  // Byte 4 is the red of the second pixel, made from columns 2 and 3, which shows that blocks do
  // not bleed into each other.
  EXPECT_EQ(half.rgba[4], 0) << "the second block is black";
}

// Greys look the same to everyone; red and green fall together without red or green cones,
// blue and green without blue cones, and each deficiency leaves the pair it does not touch apart.
TEST(GalleryPicture, ColourVisionSimulationsConfuseTheirOwnPairsOnly) {
  GalleryPicture picture = Flat(4, 1, 128, 128, 128);
  Paint(picture, 1, 0, 200, 60, 40);   // red
  Paint(picture, 2, 0, 60, 120, 40);   // a green that red-green blind eyes take for that red
  Paint(picture, 3, 0, 40, 90, 230);   // blue
  // Sums the channel differences between two pixels of the one-row picture, so a pixel's index is
  // also its column.
  const auto distance = [](const GalleryPicture& p, int a, int b) {
    int sum = 0;
    for (int c = 0; c < 3; ++c) sum += std::abs(p.rgba[a * 4 + c] - p.rgba[b * 4 + c]);
    return sum;
  };
  // 140 + 60 + 0 = 200 before any simulation, so the limits below are 100 for staying apart and 66
  // for falling together.
  const int redGreen = distance(picture, 1, 2);
  for (const ColourVision vision : {ColourVision::PROTANOPIA, ColourVision::DEUTERANOPIA, ColourVision::TRITANOPIA}) {
    const GalleryPicture seen = picture.SeenWith(vision);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen.rgba[c], 128, 2) << "grey, channel " << c;
    // Byte 7 is the alpha of the second pixel, the red one.
    EXPECT_EQ(seen.rgba[7], 255) << "alpha is kept";
    if (vision == ColourVision::TRITANOPIA) {
      EXPECT_GT(distance(seen, 1, 2), redGreen / 2) << "red and green stay apart without blue cones";
    } else {
      EXPECT_LT(distance(seen, 1, 2), redGreen / 3) << "red and green fall together";
      // Red and blue start 160 + 30 + 190 = 380 apart, so the simulation may shrink the gap but
      // not close it.
      EXPECT_GT(distance(seen, 1, 3), 150) << "red and blue stay apart";
    }
  }
}

TEST(GalleryOptions, TakesItsFolderAndAssetsInAnyOrderAndNamesWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string folder;
    std::string assets;
    std::string error;  // empty: read
  };
  // An option name is not accepted as the folder: in "--gallery --assets a" the folder counts as
  // missing. An unknown option is an error even when the folder was given.
  const std::vector<Case> cases = {
      {{"--gallery", "out"}, "out", "", ""},
      {{"--gallery", "out", "--assets", "a"}, "out", "a", ""},
      {{"--assets", "a", "--gallery", "out"}, "out", "a", ""},
      {{"--gallery"}, "", "", "--gallery needs a folder"},
      {{"--gallery", "--assets", "a"}, "", "", "--gallery needs a folder"},
      {{"--assets", "a"}, "", "", "--gallery needs a folder"},
      {{"--gallery", "out", "--frames", "3"}, "", "", "'--frames': the gallery takes --gallery DIR and --assets DIR only"},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<GalleryOptions> options = ReadGalleryOptions(c.args, &error);
    if (c.error.empty()) {
      // Stops the test here on failure, because the next lines dereference the options.
      ASSERT_TRUE(options) << c.args[0] << ": " << error;
      EXPECT_EQ(options->folder, c.folder);
      EXPECT_EQ(options->assets, c.assets);
    } else {
      EXPECT_FALSE(options);
      EXPECT_EQ(error, c.error);
    }
  }
}

}  // namespace
