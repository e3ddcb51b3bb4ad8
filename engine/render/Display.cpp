/*
 * Holds a screen size of at least one pixel each way, so callers can divide by it, and the pointer
 * behind Main().
 */
#include "engine/render/Display.h"

#include <algorithm>

namespace engine {
namespace {
// Not owned: a registered display must be replaced or cleared with null before it is destroyed.
Display* mainDisplay = nullptr;
}  // namespace

void Display::SetSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void Display::SetResolution(int width, int height, bool fullScreen) {
  fullScreen_ = fullScreen;
  SetSize(width, height);
}

Display& Display::Main() {
  static Display fallback;
  return mainDisplay ? *mainDisplay : fallback;
}

void Display::SetMain(Display* display) { mainDisplay = display; }

}  // namespace engine
