// spritegen: paints every sprite the game ships and writes them as PNG files.
//
//   spritegen --out DIR     writes the sprites (and sprite sheets) under DIR (assets/Sprites)
//   spritegen --check DIR   paints them in memory and compares with the PNGs in DIR; lists any
//                           that differ, are missing, or lie in DIR without being painted here
//   spritegen --preview FILE.png   one contact sheet of every sprite over a grey backdrop, to
//                           look the set over (white pieces vanish on a transparent viewer)
//
// The sprites are committed, so the game needs no build step for them; the check keeps the
// committed files and this program in step.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/spritegen/Catalog.h"
#include "tools/spritegen/PngFile.h"

namespace {

using spritegen::Canvas;
using spritegen::Picture;

// Painters work in the recipe's own units and the canvas applies the scale. The size is read back
// from the canvas, so it agrees with the pixel buffer.
Picture Render(const spritegen::SpriteRecipe& sprite) {
  Canvas canvas(sprite.width, sprite.height, sprite.scale);
  sprite.paint(canvas);
  return {canvas.pixelWidth(), canvas.pixelHeight(), canvas.Pixels()};
}

// Paints each frame on its own 100 by 100 canvas, scaled to the cell, then copies it into the
// sheet row by row. A painter therefore sees the same coordinates whatever the cell size.
Picture Render(const spritegen::SheetRecipe& sheet) {
  Picture picture{sheet.cell * sheet.columns, sheet.cell * sheet.rows(), {}};
  // Zero in each channel is fully transparent, which is what cells after the last frame keep.
  picture.rgba.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4, 0);
  for (int frame = 0; frame < static_cast<int>(sheet.names.size()); ++frame) {
    Canvas cell(100, 100, static_cast<float>(sheet.cell) / 100.0f);
    sheet.paint(cell, frame);
    const std::vector<std::uint8_t> pixels = cell.Pixels();
    // Frames run left to right, then down: with 4 columns and 128-pixel cells, frame 5 lands in
    // column 1, row 1, at (128, 128).
    const int left = (frame % sheet.columns) * sheet.cell;
    const int top = (frame / sheet.columns) * sheet.cell;
    // Stops at the smaller of canvas and cell, so a canvas that comes out a pixel larger cannot
    // spill into the next frame or past the buffer.
    for (int y = 0; y < cell.pixelHeight() && y < sheet.cell; ++y) {
      for (int x = 0; x < cell.pixelWidth() && x < sheet.cell; ++x) {
        for (int c = 0; c < 4; ++c) {
          picture.rgba[((static_cast<std::size_t>(top + y) * static_cast<std::size_t>(picture.width)) +
                        static_cast<std::size_t>(left + x)) * 4 + static_cast<std::size_t>(c)] =
              pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(cell.pixelWidth()) + static_cast<std::size_t>(x)) * 4 +
                     static_cast<std::size_t>(c)];
        }
      }
    }
  }
  return picture;
}

// "" when equal, else what differs.
std::string Compare(const Picture& made, const Picture& found) {
  // Sizes are settled first because the loop below indexes both buffers by the length of `made`.
  if (made.width != found.width || made.height != found.height) {
    return "is " + std::to_string(found.width) + "x" + std::to_string(found.height) + ", should be " +
           std::to_string(made.width) + "x" + std::to_string(made.height);
  }
  int worst = 0;
  std::size_t differing = 0;
  // Counts channel values, not pixels: a pixel that is off in red and alpha counts twice.
  for (std::size_t i = 0; i < made.rgba.size(); ++i) {
    const int gap = std::abs(static_cast<int>(made.rgba[i]) - static_cast<int>(found.rgba[i]));
    if (gap > 0) ++differing;
    worst = std::max(worst, gap);
  }
  if (differing == 0) return "";
  return std::to_string(differing) + " channel values differ, by up to " + std::to_string(worst);
}

// Binary mode keeps line endings as they are, for a byte-by-byte comparison. A file that cannot be
// opened reads as "", so Check reports a missing file through the same test as a changed one.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Carries on after a failed file, so one run names each PNG that could not be written; the exit
// status is 1 if there was at least one.
int Write(const std::filesystem::path& root) {
  int failures = 0;
  std::string error;
  for (const auto& sprite : spritegen::Sprites()) {
    if (!spritegen::WritePng(root / (sprite.path + ".png"), Render(sprite), error)) {
      std::fprintf(stderr, "spritegen: %s\n", error.c_str());
      ++failures;
    }
  }
  for (const auto& sheet : spritegen::Sheets()) {
    if (!spritegen::WritePng(root / (sheet.path + ".png"), Render(sheet), error)) {
      std::fprintf(stderr, "spritegen: %s\n", error.c_str());
      ++failures;
      // Skips the JSON, so a sheet whose picture failed does not get a new description.
      continue;
    }
    std::ofstream(root / (sheet.path + ".sheet.json"), std::ios::binary | std::ios::trunc) << sheet.SheetJson();
  }
  return failures == 0 ? 0 : 1;
}

// Gathers problems instead of stopping at the first. `painted` collects the expected names during
// the comparisons, and the folder walk then uses it to find strays, so the walk has to come last.
int Check(const std::filesystem::path& root) {
  std::vector<std::string> problems;
  std::set<std::string> painted;
  const auto compare = [&](const std::string& path, const Picture& made) {
    // Recorded before the read, so an unreadable picture is reported once and not again as a
    // stray.
    painted.insert(path + ".png");
    Picture found;
    std::string error;
    if (!spritegen::ReadPng(root / (path + ".png"), found, error)) {
      problems.push_back(error);
      return;
    }
    if (const std::string difference = Compare(made, found); !difference.empty()) {
      problems.push_back(path + ".png " + difference);
    }
  };
  for (const auto& sprite : spritegen::Sprites()) compare(sprite.path, Render(sprite));
  for (const auto& sheet : spritegen::Sheets()) {
    compare(sheet.path, Render(sheet));
    // The description must be listed too, or the walk would call it a stray.
    painted.insert(sheet.path + ".sheet.json");
    if (ReadText(root / (sheet.path + ".sheet.json")) != sheet.SheetJson()) {
      problems.push_back(sheet.path + ".sheet.json is missing or differs");
    }
  }
  // With an error code, a folder that cannot be opened gives an empty walk instead of an
  // exception; the reason is added to the problems after the loop.
  std::error_code walkError;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, walkError)) {
    if (!entry.is_regular_file()) continue;
    // Relative to the root and with forward slashes on each platform, to match the recipe paths
    // plus extension held in `painted`.
    const std::string relative = entry.path().lexically_relative(root).generic_string();
    if (!painted.count(relative)) problems.push_back(relative + " is not painted by spritegen");
  }
  if (walkError) problems.push_back(root.string() + ": " + walkError.message());
  for (const std::string& problem : problems) std::fprintf(stderr, "spritegen --check: %s\n", problem.c_str());
  if (!problems.empty()) {
    std::fprintf(stderr, "spritegen --check: run `spritegen --out %s` and commit the result\n", root.string().c_str());
    return 1;
  }
  std::printf("spritegen --check: %zu files match\n", painted.size());
  return 0;
}

// Every sprite fitted into a 160-pixel cell (never enlarged) over a slate backdrop.
int Preview(const std::filesystem::path& file) {
  std::vector<Picture> pictures;
  for (const auto& sprite : spritegen::Sprites()) pictures.push_back(Render(sprite));
  for (const auto& sheet : spritegen::Sheets()) pictures.push_back(Render(sheet));
  const int cell = 160;
  const int columns = 10;
  // Rounds up so a part-filled last row gets its space: 23 pictures need (23 + 9) / 10 = 3 rows.
  const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
  Picture sheet{cell * columns, cell * rows, {}};
  sheet.rgba.resize(static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height) * 4);
  for (std::size_t i = 0; i < sheet.rgba.size(); i += 4) {
    const std::size_t pixel = i / 4;
    // The checks are as large as the cells, so each picture lies on a single shade. Pixel (200,
    // 50) is in column 1, row 0; the sum is odd, so it is dark.
    const bool light = ((pixel % static_cast<std::size_t>(sheet.width)) / cell + (pixel / static_cast<std::size_t>(sheet.width)) / cell) % 2 == 0;
    sheet.rgba[i] = light ? 122 : 108;
    sheet.rgba[i + 1] = light ? 132 : 118;
    sheet.rgba[i + 2] = light ? 150 : 136;
    sheet.rgba[i + 3] = 255;
  }
  for (std::size_t n = 0; n < pictures.size(); ++n) {
    const Picture& picture = pictures[n];
    // Leaves at least 4 pixels on each side. A 304 by 152 picture gets 0.5 and becomes 152 by 76,
    // while the 1.0 keeps small ones at their own size.
    const float fit = std::min({1.0f, static_cast<float>(cell - 8) / static_cast<float>(picture.width),
                                static_cast<float>(cell - 8) / static_cast<float>(picture.height)});
    // At least one pixel, since a very long, thin picture could otherwise round down to nothing.
    const int w = std::max(1, static_cast<int>(static_cast<float>(picture.width) * fit));
    const int h = std::max(1, static_cast<int>(static_cast<float>(picture.height) * fit));
    const int left = static_cast<int>(n % columns) * cell + (cell - w) / 2;
    const int top = static_cast<int>(n / columns) * cell + (cell - h) / 2;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Takes the nearest source pixel at or before the scaled position; the limit guards
        // against rounding past the last column.
        const int sx = std::min(picture.width - 1, static_cast<int>(static_cast<float>(x) / fit));
        const int sy = std::min(picture.height - 1, static_cast<int>(static_cast<float>(y) / fit));
        const std::uint8_t* from = &picture.rgba[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(sx)) * 4];
        std::uint8_t* to = &sheet.rgba[(static_cast<std::size_t>(top + y) * static_cast<std::size_t>(sheet.width) + static_cast<std::size_t>(left + x)) * 4];
        const float alpha = static_cast<float>(from[3]) / 255.0f;
        for (int c = 0; c < 3; ++c) {
          // Blends by the source's alpha over an opaque backdrop, so the sheet's alpha stays 255.
          // The 0.5 rounds to nearest: white at alpha 128 over 122 gives 189.
          to[c] = static_cast<std::uint8_t>(static_cast<float>(from[c]) * alpha + static_cast<float>(to[c]) * (1 - alpha) + 0.5f);
        }
      }
    }
  }
  std::string error;
  if (!spritegen::WritePng(file, sheet, error)) {
    std::fprintf(stderr, "spritegen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Drops the program name. Each mode needs exactly one value after it; anything else exits with
  // 2, distinct from the 1 of a run that failed.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--out") return Write(args[1]);
  if (args.size() == 2 && args[0] == "--check") return Check(args[1]);
  if (args.size() == 2 && args[0] == "--preview") return Preview(args[1]);
  std::fprintf(stderr, "usage: spritegen --out DIR | --check DIR | --preview FILE.png\n");
  return 2;
}
