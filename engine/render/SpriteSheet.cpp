/*
 * Turns a JSON description into a checked list of frames over an image, and looks frames up
 * afterwards. Read picks the parser by the key present, ReadFrames for explicit rects or ReadGrid
 * for equal cells; both only build the list, and CheckFrames then applies the same rules to either
 * result. The helpers report failure as false with a reason in `why`, which Read passes on while
 * dropping the half-built list. Lookups never fail hard: they log a warning and return null.
 */
#include "engine/render/SpriteSheet.h"

#include <cstdint>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Refuses fractions, even 2.0, and leaves `out` alone on failure. The value is read wide first, so
// 3000000000 is turned down instead of being cut to an int.
bool ReadInt(const json& value, int& out) {
  if (!value.is_number_integer()) return false;
  const auto wide = value.get<long long>();
  if (wide < INT32_MIN || wide > INT32_MAX) return false;
  out = static_cast<int>(wide);
  return true;
}

// Checks form only: a negative or oversized rect passes here and is caught by CheckFrames.
bool ReadFrames(const json& list, std::vector<SpriteFrame>& frames, std::string& why) {
  if (!list.is_array()) {
    why = "\"frames\" is not a list";
    return false;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& entry = list[i];
    const std::string where = "frame " + std::to_string(i);
    if (!entry.is_object()) {
      why = where + " is not an object";
      return false;
    }
    SpriteFrame frame;
    if (entry.contains("name")) {
      if (!entry["name"].is_string()) {
        why = where + " has a name that is not a string";
        return false;
      }
      frame.name = entry["name"].get<std::string>();
    }
    const auto rect = entry.find("rect");
    // The order matters: presence, type and length are settled before the four elements are
    // indexed.
    if (rect == entry.end() || !rect->is_array() || rect->size() != 4 ||
        !ReadInt((*rect)[0], frame.x) || !ReadInt((*rect)[1], frame.y) ||
        !ReadInt((*rect)[2], frame.width) || !ReadInt((*rect)[3], frame.height)) {
      why = where + " needs \"rect\": [x, y, width, height] in whole pixels";
      return false;
    }
    frames.push_back(std::move(frame));
  }
  return true;
}

bool ReadGrid(const json& grid, const json& sheet, int imageWidth, int imageHeight,
              std::vector<SpriteFrame>& frames, std::string& why) {
  int cellWidth = 0, cellHeight = 0;
  // The keys are tested with contains first because [] on a const json must not be given a missing
  // key.
  if (!grid.is_object() || !grid.contains("width") || !grid.contains("height") ||
      !ReadInt(grid["width"], cellWidth) || !ReadInt(grid["height"], cellHeight) ||
      cellWidth <= 0 || cellHeight <= 0) {
    why = "\"grid\" needs a positive whole \"width\" and \"height\"";
    return false;
  }
  // Whole division drops partial cells: a 50 x 33 image with 16 x 16 cells has 3 columns and 2
  // rows, so 6 cells.
  const int columns = imageWidth / cellWidth;
  const int cells = columns * (imageHeight / cellHeight);
  int count = cells;
  // `count` keeps the full cell number when the key is absent; 0 is allowed and gives a sheet
  // without frames.
  if (grid.contains("count") && (!ReadInt(grid["count"], count) || count < 0 || count > cells)) {
    why = "grid \"count\" must be a whole number from 0 to the " + std::to_string(cells) +
          " cells the image holds";
    return false;
  }
  // With 3 columns of 16 x 16 cells, frame 4 lies at (16, 16). A cell larger than the image leaves
  // no cells, so the loop does not run and never divides by zero columns.
  for (int i = 0; i < count; ++i) {
    frames.push_back({"", (i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth,
                      cellHeight});
  }
  if (!sheet.contains("names")) return true;
  const json& names = sheet["names"];
  // Fewer names than frames is fine, the rest stay unnamed; more would write past the list below.
  if (!names.is_array() || names.size() > frames.size()) {
    why = "\"names\" must be a list of at most " + std::to_string(frames.size()) + " names";
    return false;
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!names[i].is_string()) {
      why = "name " + std::to_string(i) + " is not a string";
      return false;
    }
    frames[i].name = names[i].get<std::string>();
  }
  return true;
}

// Bounds matter mostly for explicit rects, as grid cells lie inside by construction, but repeated
// names can come from either form.
bool CheckFrames(const std::vector<SpriteFrame>& frames, int imageWidth, int imageHeight,
                 std::string& why) {
  std::set<std::string, std::less<>> names;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const SpriteFrame& f = frames[i];
    const std::string where = "frame " + std::to_string(i);
    // Compared as differences so that huge values cannot overflow.
    if (f.width <= 0 || f.height <= 0 || f.x < 0 || f.y < 0 || f.x > imageWidth - f.width ||
        f.y > imageHeight - f.height) {
      why = where + " is not inside the " + std::to_string(imageWidth) + "x" +
            std::to_string(imageHeight) + " image";
      return false;
    }
    // insert reports false for a name already in the set. Unnamed frames are left out, so there
    // may be several.
    if (!f.name.empty() && !names.insert(f.name).second) {
      why = where + " repeats the name \"" + f.name + "\"";
      return false;
    }
  }
  return true;
}

std::string SheetName(const SpriteSheet& sheet) {
  return sheet.path().empty() ? std::string("(unnamed sheet)") : sheet.path();
}

}  // namespace

// Moving the image carries a pending PNG over undecoded, and the sheet gets an id of its own.
// Frames are not checked here; Read does that before it calls this.
SpriteSheet::SpriteSheet(Sprite image, std::vector<SpriteFrame> frames)
    : Sprite(std::move(image)), frames_(std::move(frames)) {}

std::shared_ptr<SpriteSheet> SpriteSheet::Read(Sprite image, const nlohmann::json& sheet,
                                               std::string* error) {
  std::string why;
  std::vector<SpriteFrame> frames;
  bool ok = false;
  if (!sheet.is_object()) {
    why = "the sheet is not a JSON object";
  } else if (sheet.contains("frames") == sheet.contains("grid")) {
    // Equal answers mean that both keys are there or neither is.
    why = "the sheet needs exactly one of \"frames\" and \"grid\"";
  } else if (sheet.contains("frames")) {
    ok = ReadFrames(sheet["frames"], frames, why);
  } else {
    ok = ReadGrid(sheet["grid"], sheet, image.width(), image.height(), frames, why);
  }
  if (ok) ok = CheckFrames(frames, image.width(), image.height(), why);
  if (!ok) {
    if (error) *error = why;
    return nullptr;
  }
  // The image is given away only now, after the checks that needed its size.
  return std::make_shared<SpriteSheet>(std::move(image), std::move(frames));
}

// The pointer leads into frames_, so it is good only while the sheet lives.
const SpriteFrame* SpriteSheet::Frame(int index) const {
  if (index >= 0 && index < frameCount()) return &frames_[static_cast<std::size_t>(index)];
  Log::Warning("sprite sheet " + SheetName(*this) + " has no frame " + std::to_string(index) +
               " (it has " + std::to_string(frameCount()) + ")");
  return nullptr;
}

const SpriteFrame* SpriteSheet::Frame(std::string_view name) const {
  for (const SpriteFrame& frame : frames_) {
    // An empty name matches nothing, or it would find the first unnamed frame. Should names repeat
    // in a sheet built directly, the first one wins.
    if (!name.empty() && frame.name == name) return &frame;
  }
  Log::Warning("sprite sheet " + SheetName(*this) + " has no frame named \"" +
               std::string(name) + "\"");
  return nullptr;
}

}  // namespace engine
