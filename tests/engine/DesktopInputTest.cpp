// The window's input as the game takes it: mouse and touch points mapped from window units to
// the display's pixels (HiDPI, a lowered resolution), one pointer whatever the device, moves at
// most one a frame, the back key and the letters, and the window's size on small screens.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/app/desktop/DesktopInput.h"
#include "engine/app/desktop/DesktopWindow.h"
#include "engine/input/InputSystem.h"

namespace {

using engine::DesktopInput;
using engine::InputEvent;
using engine::Key;
using engine::SurfaceSize;
using engine::Vec2;

TEST(DesktopInput, PointsGoFromWindowUnitsToDisplayPixels) {
  struct Case {
    const char* name;
    SurfaceSize window;
    SurfaceSize display;
    Vec2 at;
    Vec2 expected;
  };
  const Case cases[] = {
      {"same size", {540, 960}, {540, 960}, {100, 200}, {100, 200}},
      {"HiDPI: two pixels a unit", {540, 960}, {1080, 1920}, {100, 200}, {200, 400}},
      {"drawn at half the window", {540, 960}, {270, 480}, {100, 200}, {50, 100}},
      {"resized wide", {1000, 960}, {1000, 960}, {999, 959}, {999, 959}},
  };
  for (const Case& c : cases) {
    // Each axis is scaled by display size over window size: 100 * 1080 / 540 = 200 across and 200
    // * 1920 / 960 = 400 down.
    const Vec2 got = DesktopInput::ToDisplay(c.at, c.window, c.display);
    EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.name;
    EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.name;
  }
}

TEST(DesktopInput, EscapeAndThePhonesBackButtonAreTheBackKey) {
  EXPECT_EQ(DesktopInput::KeyFor(SDLK_ESCAPE), Key::Escape);
  EXPECT_EQ(DesktopInput::KeyFor(SDLK_AC_BACK), Key::Escape);
  EXPECT_EQ(DesktopInput::KeyFor(SDLK_RETURN), Key::Enter);
  EXPECT_EQ(DesktopInput::KeyFor(SDLK_KP_ENTER), Key::Enter);
  EXPECT_EQ(DesktopInput::KeyFor(SDLK_SPACE), Key::Space);
  EXPECT_EQ(DesktopInput::KeyFor(SDLK_BACKSPACE), Key::Backspace);
  EXPECT_EQ(DesktopInput::KeyFor(SDLK_a), Key::A);
  EXPECT_EQ(DesktopInput::KeyFor(SDLK_e), Key::E);
  EXPECT_EQ(DesktopInput::KeyFor(SDLK_z), Key::Z);
  // Keys the game has no use for map to Unknown instead of failing, and such a key yields no
  // event, as the F5 press further down shows.
  EXPECT_EQ(DesktopInput::KeyFor(SDLK_F1), Key::Unknown);
  EXPECT_EQ(DesktopInput::KeyFor(SDLK_1), Key::Unknown);
}

// Feeds made-up SDL events through DesktopInput into an InputSystem and records what an observer
// sees. No window is opened: the two sizes below stand for it.
class DesktopEvents : public testing::Test {
 protected:
  void SetUp() override {
    input.AddObserver([this](const InputEvent& event) { seen.push_back(event); });
  }
  // Hands `event` over as the front-end does, then the frame's flush and Poll.
  void Frame(const std::vector<SDL_Event>& events) {
    for (const SDL_Event& event : events) desktop.Handle(event, input, window, display);
    // Flush has to come after the frame's last event, since it passes on the one move that remains
    // of all those handled, and before Poll, so that the move belongs to this frame.
    desktop.Flush(input);
    input.Poll(nullptr);
  }
  static SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    // Zeroing the whole event first keeps the fields that a helper does not set from holding stray
    // values.
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
  }
  static SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's window
  // units.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
  }
  static SDL_Event KeyDown(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
  }

  SurfaceSize window{540, 960};
  // Twice the window on both axes, so every mouse position below comes out doubled.
  SurfaceSize display{1080, 1920};
  engine::InputSystem input;
  DesktopInput desktop;
  std::vector<InputEvent> seen;
};

TEST_F(DesktopEvents, TheLeftButtonIsThePointerAndItsMovesComeOneAFrameWhileItIsDown) {
  Frame({Motion(10, 10), Button(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT)});
  EXPECT_TRUE(seen.empty()) << "moves with no button down and other buttons are nobody's pointer";

  // Of the two moves only the last is seen, (110, 210) doubled to (220, 420).
  Frame({Button(SDL_MOUSEBUTTONDOWN, 100, 200), Motion(101, 201), Motion(110, 210)});
  // The release comes before the frame's flush, so the waiting move to (260, 460) must be sent
  // ahead of it. Otherwise the move would arrive after the pointer is already up.
  Frame({Motion(120, 220), Motion(130, 230), Button(SDL_MOUSEBUTTONUP, 130, 230)});
  const std::vector<InputEvent> expected = {
      {InputEvent::Type::Down, {200, 400}}, {InputEvent::Type::Move, {220, 420}},
      {InputEvent::Type::Move, {260, 460}}, {InputEvent::Type::Up, {260, 460}}};
  EXPECT_EQ(seen, expected);
}

TEST_F(DesktopEvents, OneFingerIsThePointerAndMiceMadeUpFromTouchesAreNot) {
  // The made-up mouse press falls on the same spot as finger 7, (540, 480) on the display, so
  // taking it as well would give a second Down. Finger 8 comes while finger 7 is held and is
  // ignored.
  Frame({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Button(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
         Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f)});
  Frame({Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f), Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
         Motion(10, 10, SDL_TOUCH_MOUSEID)});
  // Lifting finger 8 must not end the drag of finger 7. The Up carries its own position, 0.75 *
  // 1080 = 810 and 0.5 * 1920 = 960, with no Move before it.
  Frame({Finger(SDL_FINGERUP, 8, 0.1f, 0.1f), Finger(SDL_FINGERUP, 7, 0.75f, 0.5f)});
  const std::vector<InputEvent> expected = {
      {InputEvent::Type::Down, {540, 480}}, {InputEvent::Type::Move, {540, 960}}, {InputEvent::Type::Up, {810, 960}}};
  EXPECT_EQ(seen, expected);
}

TEST_F(DesktopEvents, KeysGoDownOncePerPress) {
  // The second Escape is marked as the keyboard's automatic repeat and is dropped, so holding the
  // key counts as one press.
  Frame({KeyDown(SDLK_ESCAPE), KeyDown(SDLK_ESCAPE, 1), KeyDown(SDLK_e), KeyDown(SDLK_F5)});
  const std::vector<InputEvent> expected = {{InputEvent::Type::Key, {0, 0}, Key::Escape},
                                            {InputEvent::Type::Key, {0, 0}, Key::E}};
  EXPECT_EQ(seen, expected);
}

TEST(DesktopWindow, IsPortraitNineBySixteenAndFitsTheScreen) {
  struct Case {
    SurfaceSize usable;
    SurfaceSize expected;
  };
  const Case cases[] = {
      {{1920, 1040}, {540, 960}},  // a laptop's full HD: it fits
      {{540, 960}, {540, 960}},    // exactly
      {{1366, 728}, {360, 640}},   // too short: 90% of the height, in 9:16
      {{400, 1200}, {360, 640}},   // too narrow: 90% of the width
      {{0, 0}, {540, 960}},        // no screen to measure
  };
  for (const Case& c : cases) {
    // In the short screen's case 90% of 728 is 655, which holds 40 whole steps of 16, giving 640
    // high and 40 * 9 = 360 wide. Rounding down to whole steps keeps the ratio exact, as the check
    // on 16 and 9 demands.
    const SurfaceSize got = engine::DesktopWindow::FittingSize(c.usable);
    EXPECT_EQ(got, c.expected) << c.usable.width << " x " << c.usable.height << " gave " << got.width << " x "
                               << got.height;
    EXPECT_EQ(got.width * 16, got.height * 9);
    // The lower bound of 960 is there for the case with no screen to measure, where the full
    // default size is returned although the usable height is 0.
    EXPECT_LE(got.height, std::max(c.usable.height, 960));
  }
}

}  // namespace
