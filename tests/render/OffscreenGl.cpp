#include "tests/render/OffscreenGl.h"

#include <SDL.h>

#include <cstdlib>

namespace render_test {

OffscreenGl::~OffscreenGl() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  // SDL's video and GL library stay up for the rest of the process: unloading them unloads
  // the GL driver, which the next window would load again and a leak check must see loaded.
}

bool OffscreenGl::Open(int width, int height, std::string* error) {
  // No X server or Wayland needed: SDL's offscreen driver makes an EGL context.
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("SDL video on the offscreen driver: ") + SDL_GetError();
    return false;
  }
  // Loaded once more than any window needs, so closing the last window keeps the driver.
  static const bool loaded = SDL_GL_LoadLibrary(nullptr) == 0;
  if (!loaded) {
    if (error) *error = std::string("the GL library (EGL): ") + SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window = SDL_CreateWindow("render test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    if (error) *error = std::string("an offscreen window: ") + SDL_GetError();
    return false;
  }
  window_ = window;
  context_ = SDL_GL_CreateContext(window);
  if (!context_) {
    if (error) *error = std::string("an OpenGL ES 3.0 context (EGL): ") + SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace render_test
