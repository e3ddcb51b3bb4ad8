#pragma once
// The page's input, from the browser's events on the canvas: the first finger down is the
// pointer and other fingers are ignored until it lifts; the left mouse button is the pointer
// when no finger is down; Escape (and the browser's back gesture or button, which the page
// turns into Escape) is the back key; letters are the debug keys. Points arrive in CSS pixels
// relative to the canvas and are scaled to the display's pixels. Moves between two frames
// reach the game as the last one.
#include "engine/base/Math.h"
#include "engine/input/Key.h"

namespace engine {

class InputSystem;

class WebInput {
 public:
  // Listens on the page's canvas; events go to `input`, scaled by `cssToDisplay`, from then on.
  void Listen(InputSystem& input);
  // The display's pixels per CSS pixel of the canvas (the device pixel ratio, times the share
  // of the canvas the game draws at).
  void SetScale(float cssToDisplay) { scale_ = cssToDisplay; }
  // Hands the last move to the game; once before each frame.
  void Flush();
  // The page was hidden: the pointer lifts nowhere, so no press stays held.
  void Reset();
  // Taking input or not (a driver plays the run alone).
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  void TouchStart(long long finger, Vec2 css);
  void TouchMove(long long finger, Vec2 css);
  void TouchEnd(long long finger, Vec2 css);
  void MouseDown(Vec2 css);
  void MouseMove(Vec2 css);
  void MouseUp(Vec2 css);
  void Key(engine::Key key);

  // The key a DOM KeyboardEvent.key names, or Unknown.
  static engine::Key KeyFor(const char* domKey);

 private:
  Vec2 ToDisplay(Vec2 css) const { return css * scale_; }
  void Down(Vec2 at);
  void Up(Vec2 at);

  InputSystem* input_ = nullptr;
  float scale_ = 1;
  bool enabled_ = true;
  bool held_ = false;
  bool fromTouch_ = false;
  long long finger_ = 0;
  bool movePending_ = false;
  Vec2 move_{};
};

}  // namespace engine
