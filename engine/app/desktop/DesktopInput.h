#pragma once
// The window's input as the game takes it: one pointer, from the left mouse button or the first
// finger on a touch screen (moves only while it is down, at most one per frame), Escape (and a
// phone's back button) as the back key, and the letter and editing keys the game knows.
// Points arrive in window units (a touch in fractions of the window) and go to the input
// system in the display's pixels, which differ on a HiDPI screen and when the game draws at a
// lower resolution than the window's.
#include "engine/app/desktop/DesktopWindow.h"
#include "engine/base/Math.h"
#include "engine/input/Key.h"

union SDL_Event;

namespace engine {

class InputSystem;

class DesktopInput {
 public:
  // The display pixel under a point of the window.
  static Vec2 ToDisplay(Vec2 windowPoint, SurfaceSize window, SurfaceSize display);
  // The game's key for an SDL key code; Unknown for keys the game does not use.
  static Key KeyFor(int keycode);

  // Queues what `event` means to the game, if anything.
  void Handle(const SDL_Event& event, InputSystem& input, SurfaceSize window, SurfaceSize display);
  // Queues the latest pointer move not yet queued: call once the frame's events are handled.
  void Flush(InputSystem& input);
  // Forgets a press in progress (the window lost the pointer, input is ignored for a while).
  void Reset();

 private:
  void Down(InputSystem& input, Vec2 at);
  void Up(InputSystem& input, Vec2 at);

  bool held_ = false;
  bool fromTouch_ = false;
  long long finger_ = 0;
  bool movePending_ = false;
  Vec2 move_{0, 0};
};

}  // namespace engine
