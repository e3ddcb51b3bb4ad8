#pragma once
// A colour with straight (not premultiplied) alpha, channels 0..1, written as "#RRGGBB" in
// the palette so the numbers read like the ones in the material tables.
#include <cstdint>
#include <string_view>

namespace spritegen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;

  // "#RRGGBB" or "#RRGGBBAA"; anything else is opaque magenta, loud enough to be noticed.
  static constexpr Rgba Hex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return {1, 0, 1, 1};
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
      const int high = Digit(text[1 + i * 2]);
      const int low = Digit(text[2 + i * 2]);
      if (high < 0 || low < 0) return {1, 0, 1, 1};
      channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
  }

  constexpr Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Towards black (factor < 1) or white (factor > 1), keeping the alpha.
  Rgba Shaded(float factor) const;
  static Rgba Mix(const Rgba& from, const Rgba& to, float t);

 private:
  static constexpr int Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
};

}  // namespace spritegen
