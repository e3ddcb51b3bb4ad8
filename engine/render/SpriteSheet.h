#pragma once
// A sprite cut into frames: the PNG plus the ".sheet.json" beside it. Frames are found by
// number (their order in the file) and, when named, by name. Two ways to describe them:
//
//   {"frames": [{"name": "Idle", "rect": [0, 0, 16, 16]}, {"rect": [16, 0, 16, 16]}]}
//   {"grid": {"width": 16, "height": 16, "count": 6}, "names": ["Idle", "Run"]}
//
// A grid runs left to right, then top to bottom; "count" (default: every whole cell) and
// "names" (given to the first frames in order) are optional. Rects are in pixels from the
// image's top-left corner and must lie inside it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Sprite.h"

namespace engine {

struct SpriteFrame {
  std::string name;  // empty for a frame found by number only
  int x = 0, y = 0, width = 0, height = 0;
};

class SpriteSheet final : public Sprite {
 public:
  SpriteSheet(Sprite image, std::vector<SpriteFrame> frames);

  // The sheet described by `sheet` over `image`; null with the reason in `error`.
  static std::shared_ptr<SpriteSheet> Read(Sprite image, const nlohmann::json& sheet,
                                           std::string* error = nullptr);

  int frameCount() const { return static_cast<int>(frames_.size()); }
  const std::vector<SpriteFrame>& frames() const { return frames_; }
  // A frame by number or name; null and a warning naming the sheet when there is none.
  const SpriteFrame* Frame(int index) const;
  const SpriteFrame* Frame(std::string_view name) const;

 private:
  std::vector<SpriteFrame> frames_;
};

}  // namespace engine
