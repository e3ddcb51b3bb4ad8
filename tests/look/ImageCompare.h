#pragma once
// Two pictures compared the way a person would judge a drawn frame: a pixel differs when one of
// its colour channels is further apart than `channelThreshold` (small shading and edge changes
// pass), and the pictures match when at most `pixelShare` of the pixels differ. On a mismatch
// the difference picture shows the drawn one faded with every differing pixel in magenta.
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/gallery/GalleryPicture.h"

struct ImageTolerance {
  int channelThreshold = 24;  // of 255
  double pixelShare = 0.005;
};

struct ImageComparison {
  bool sameSize = false;
  long differing = 0;      // pixels beyond the channel threshold
  long pixels = 0;
  int largest = 0;         // the largest channel difference seen
  bool matches = false;
  GalleryPicture difference;

  // "3.1% of the pixels differ (largest channel difference 210)", or the two sizes.
  std::string Describe() const;
};

ImageComparison CompareImages(const GalleryPicture& expected, const GalleryPicture& actual,
                              const ImageTolerance& tolerance = {});
