#include "engine/app/Screenshot.h"

#include <cstdint>
#include <vector>

#include "engine/app/Application.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"

namespace engine {

bool WriteScreenshot(Application& app, const std::filesystem::path& file, std::string* error) {
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;
  // A run that draws on demand has not drawn the frame that just ran.
  app.DrawCurrent();
  if (!app.renderer().ReadPixels(&rgba, &width, &height)) {
    if (error) {
      *error = "no drawn frame to write to " + file.string() +
               " (the headless game draws nothing; run in a window, or with SDL_VIDEODRIVER=offscreen)";
    }
    return false;
  }
  return WritePng(file, rgba, width, height, error);
}

}  // namespace engine
