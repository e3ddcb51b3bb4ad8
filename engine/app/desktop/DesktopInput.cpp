/*
 * Turns SDL window events into pointer and key calls on the input system. Handle filters events
 * against the press in progress and stores motion instead of sending it, so a burst of moves
 * collapses into the last one, which Flush delivers once the caller has drained the event queue.
 * Down and Up are shared by mouse and touch.
 */
#include "engine/app/desktop/DesktopInput.h"

#include <SDL.h>

#include "engine/input/InputSystem.h"

namespace engine {

Vec2 DesktopInput::ToDisplay(Vec2 windowPoint, SurfaceSize window, SurfaceSize display) {
  // A zero-sized window gives a factor of 1 instead of dividing by zero. With a window 540 wide
  // and a display 1080 wide, x = 100 becomes 200.
  const float sx = window.width > 0 ? static_cast<float>(display.width) / static_cast<float>(window.width) : 1;
  const float sy = window.height > 0 ? static_cast<float>(display.height) / static_cast<float>(window.height) : 1;
  return {windowPoint.x * sx, windowPoint.y * sy};
}

Key DesktopInput::KeyFor(int keycode) {
  switch (keycode) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    default:
      break;
  }
  if (keycode >= SDLK_a && keycode <= SDLK_z) return KeyForLetter(static_cast<char>('a' + (keycode - SDLK_a)));
  return Key::Unknown;
}

void DesktopInput::Handle(const SDL_Event& event, InputSystem& input, SurfaceSize window, SurfaceSize display) {
  // SDL reports finger positions as fractions from 0 to 1, so a 1 by 1 window scales them straight
  // to display pixels: 0.5 on a 1080 wide display is 540.
  const SurfaceSize unit{1, 1};
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID || held_) return;
      fromTouch_ = false;
      Down(input, ToDisplay({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, window, display));
      return;
    case SDL_MOUSEBUTTONUP:
      // A release counts only if the mouse began the current press; it cannot end a finger's.
      if (event.button.button != SDL_BUTTON_LEFT || !held_ || fromTouch_) return;
      Up(input, ToDisplay({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, window, display));
      return;
    case SDL_MOUSEMOTION:
      if (!held_ || fromTouch_ || event.motion.which == SDL_TOUCH_MOUSEID) return;
      move_ = ToDisplay({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, window, display);
      movePending_ = true;
      return;
    case SDL_FINGERDOWN:
      if (held_) return;  // one pointer: later fingers are not seen
      fromTouch_ = true;
      // Kept so that another finger's motion or lift is not taken for this one's.
      finger_ = static_cast<long long>(event.tfinger.fingerId);
      Down(input, ToDisplay({event.tfinger.x, event.tfinger.y}, unit, display));
      return;
    case SDL_FINGERUP:
      if (!held_ || !fromTouch_ || finger_ != static_cast<long long>(event.tfinger.fingerId)) return;
      Up(input, ToDisplay({event.tfinger.x, event.tfinger.y}, unit, display));
      return;
    case SDL_FINGERMOTION:
      if (!held_ || !fromTouch_ || finger_ != static_cast<long long>(event.tfinger.fingerId)) return;
      move_ = ToDisplay({event.tfinger.x, event.tfinger.y}, unit, display);
      movePending_ = true;
      return;
    case SDL_KEYDOWN:
      // Key repeats are dropped, so holding a key gives one KeyDown.
      if (event.key.repeat) return;
      if (const Key key = KeyFor(event.key.keysym.sym); key != Key::Unknown) input.KeyDown(key);
      return;
    default:
      return;
  }
}

void DesktopInput::Down(InputSystem& input, Vec2 at) {
  held_ = true;
  movePending_ = false;
  input.PointerDown(at);
}

void DesktopInput::Up(InputSystem& input, Vec2 at) {
  // The stored move must go before the release; left pending, it would reach the input system
  // after PointerUp.
  Flush(input);
  held_ = false;
  input.PointerUp(at);
}

void DesktopInput::Flush(InputSystem& input) {
  if (!movePending_) return;
  movePending_ = false;
  input.PointerMove(move_);
}

void DesktopInput::Reset() {
  held_ = false;
  // Otherwise the next Flush would send a move belonging to the forgotten press.
  movePending_ = false;
}

}  // namespace engine
