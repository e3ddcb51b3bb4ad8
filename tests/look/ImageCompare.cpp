/*
 * Walks two RGBA pictures in step, counting the pixels that are too far apart while painting the
 * difference picture in the same pass. Describe then turns those counts into the text of a test's
 * failure message.
 */
#include "tests/look/ImageCompare.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

std::string ImageComparison::Describe() const {
  if (!sameSize) return "the pictures differ in size";
  char text[128];
  std::snprintf(text, sizeof text, "%.2f%% of the pixels differ (largest channel difference %d)",
                pixels ? 100.0 * static_cast<double>(differing) / static_cast<double>(pixels) : 0.0, largest);
  return text;
}

ImageComparison CompareImages(const GalleryPicture& expected, const GalleryPicture& actual,
                              const ImageTolerance& tolerance) {
  ImageComparison result;
  // The buffer sizes must agree as well, since the loop is bounded by one buffer but indexes both.
  result.sameSize = expected.width == actual.width && expected.height == actual.height &&
                    expected.rgba.size() == actual.rgba.size();
  if (!result.sameSize) return result;
  result.pixels = static_cast<long>(actual.width) * actual.height;
  result.difference = actual;
  for (std::size_t i = 0; i + 3 < actual.rgba.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(expected.rgba[i + c] - actual.rgba[i + c]));
    result.largest = std::max(result.largest, worst);
    std::uint8_t* shown = &result.difference.rgba[i];
    // Strictly greater: with the default threshold a difference of 24 passes and 25 counts.
    if (worst > tolerance.channelThreshold) {
      ++result.differing;
      shown[0] = 255;
      shown[1] = 0;
      shown[2] = 255;
    } else {
      // Fading maps 0..255 to 160..245, so a passing pixel can never come out magenta.
      for (int c = 0; c < 3; ++c) shown[c] = static_cast<std::uint8_t>(160 + shown[c] / 3);
    }
    shown[3] = 255;
  }
  result.matches = static_cast<double>(result.differing) <= tolerance.pixelShare * static_cast<double>(result.pixels);
  return result;
}
