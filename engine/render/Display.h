#pragma once
// The screen the game draws to, in pixels, origin at the top-left. A front-end sets the size
// it really has; the game may ask for another rendering resolution, which the front-end
// applies as it can (the headless one applies it at once).
namespace engine {

class Display {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  bool fullScreen() const { return fullScreen_; }
  // What the front-end reports: the window or surface size.
  void SetSize(int width, int height);
  // What the game asks for; the display reports the new size once it is applied.
  void SetResolution(int width, int height, bool fullScreen);

  // The running application's display (a 1080 x 1920 portrait one when none runs).
  static Display& Main();
  static void SetMain(Display* display);

 private:
  int width_ = 1080;
  int height_ = 1920;
  bool fullScreen_ = true;
};

}  // namespace engine
