/*
 * Turns the browser's touch, mouse and key events into pointer and key calls on the InputSystem
 * given to Listen. The callbacks pick out what matters in an event and pass it to the WebInput
 * behind the user pointer, which scales points and follows one press at a time. held_, fromTouch_
 * and finger_ say who owns that press, so events from elsewhere cannot disturb it. Presses and
 * releases go on at once, while moves wait in move_ for Flush.
 */
#include "engine/app/web/WebInput.h"

#include <emscripten/html5.h>

#include <cstring>

#include "engine/app/web/PageCanvas.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {


Vec2 MousePoint(const EmscriptenMouseEvent& event) {
  return {static_cast<float>(event.targetX), static_cast<float>(event.targetY)};
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
  auto* input = static_cast<WebInput*>(user);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    // The event can also list fingers that did not cause it. Without this test, a second finger
    // lifting could end the press of the first, which is still down.
    if (!touch.isChanged) continue;
    const Vec2 at{static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)};
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) input->TouchStart(touch.identifier, at);
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) input->TouchMove(touch.identifier, at);
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) input->TouchEnd(touch.identifier, at);
  }
  // Taken: the page neither scrolls nor makes mouse events of it.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
  auto* input = static_cast<WebInput*>(user);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0) input->MouseDown(MousePoint(*event));
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) input->MouseMove(MousePoint(*event));
  if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0) input->MouseUp(MousePoint(*event));
  return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* event, void* user) {
  // A held key counts once: the browser's auto-repeat is dropped here.
  if (event->repeat) return EM_FALSE;
  const Key key = WebInput::KeyFor(event->key);
  if (key == Key::Unknown) return EM_FALSE;  // the browser keeps its own keys
  static_cast<WebInput*>(user)->Key(key);
  return EM_TRUE;
}

}  // namespace

// The browser keeps the raw `this`, so the object must stay at its address while events can
// arrive.
void WebInput::Listen(InputSystem& input) {
  input_ = &input;
  emscripten_set_touchstart_callback(PageCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(PageCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(PageCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(PageCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(PageCanvas, this, EM_TRUE, OnMouse);
  // Moves and the release are heard on the whole page, so a drag that leaves the canvas ends.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnKey);
}

// Letters match in either case: "A" becomes 'a' and goes to KeyForLetter. "F5" (two characters)
// and "5" (not a letter) both end as Unknown.
Key WebInput::KeyFor(const char* domKey) {
  if (std::strcmp(domKey, "Escape") == 0 || std::strcmp(domKey, "GoBack") == 0 ||
      std::strcmp(domKey, "BrowserBack") == 0) {
    return Key::Escape;
  }
  if (std::strcmp(domKey, "Enter") == 0) return Key::Enter;
  if (std::strcmp(domKey, " ") == 0) return Key::Space;
  if (std::strcmp(domKey, "Backspace") == 0) return Key::Backspace;
  if (std::strlen(domKey) == 1) {
    char letter = domKey[0];
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    if (letter >= 'a' && letter <= 'z') return KeyForLetter(letter);
  }
  return Key::Unknown;
}

void WebInput::TouchStart(long long finger, Vec2 css) {
  if (held_) return;  // one pointer: later fingers are not seen
  fromTouch_ = true;
  finger_ = finger;
  Down(ToDisplay(css));
}

// Only the finger that began the press moves it. A newer point overwrites the waiting one, so
// moves to 10, 20 and 30 between two flushes reach the game as 30.
void WebInput::TouchMove(long long finger, Vec2 css) {
  if (!held_ || !fromTouch_ || finger != finger_) return;
  move_ = ToDisplay(css);
  movePending_ = true;
}

void WebInput::TouchEnd(long long finger, Vec2 css) {
  if (!held_ || !fromTouch_ || finger != finger_) return;
  Up(ToDisplay(css));
}

void WebInput::MouseDown(Vec2 css) {
  // A press already held, by a finger or the button, keeps the pointer.
  if (held_) return;
  fromTouch_ = false;
  Down(ToDisplay(css));
}

void WebInput::MouseMove(Vec2 css) {
  if (!held_ || fromTouch_) return;
  move_ = ToDisplay(css);
  movePending_ = true;
}

void WebInput::MouseUp(Vec2 css) {
  if (!held_ || fromTouch_) return;
  Up(ToDisplay(css));
}

void WebInput::Key(engine::Key key) {
  if (enabled_ && input_) input_->KeyDown(key);
}

// held_ is set even when input is disabled, so the move and release that follow still pair up. A
// move left from before is dropped, or it would arrive after this press.
void WebInput::Down(Vec2 at) {
  held_ = true;
  movePending_ = false;
  if (enabled_ && input_) input_->PointerDown(at);
}

void WebInput::Up(Vec2 at) {
  // The waiting move goes first, so the game sees the drag's last point before the release and no
  // move after it.
  Flush();
  held_ = false;
  if (enabled_ && input_) input_->PointerUp(at);
}

void WebInput::Flush() {
  if (!movePending_) return;
  movePending_ = false;
  if (enabled_ && input_) input_->PointerMove(move_);
}

// A late move or release of the old press then fails the held_ checks and is dropped, and a new
// press can begin.
void WebInput::Reset() {
  held_ = false;
  movePending_ = false;
}

}  // namespace engine
