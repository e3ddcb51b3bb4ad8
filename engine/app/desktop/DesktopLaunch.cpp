// The program's entry on the desktop: headless with --headless, else a window; the run is
// played through here, frame after frame, until it is over.
#include <optional>

#include "engine/app/Application.h"
#include "engine/app/FrontEnd.h"
#include "engine/app/Launcher.h"
#include "engine/app/RunSchedule.h"
#include "engine/app/desktop/DesktopFrontEnd.h"
#include "engine/app/headless/HeadlessFrontEnd.h"
#include "engine/render/Display.h"

namespace engine {

int Launch(int argc, char** argv, const LaunchOptions& options) {
  const std::string title = options.windowTitle;
  const FrontEndMaker makeFrontEnd = [title](const AppConfig& config, const EngineFlags& flags,
                                             std::string* error) -> std::unique_ptr<FrontEnd> {
    if (flags.headless) {
      auto headless = std::make_unique<HeadlessFrontEnd>(config);
      // Headless, the game sees the size a window would have had.
      if (flags.windowSize) headless->app().display().SetSize(flags.windowSize->width, flags.windowSize->height);
      return headless;
    }
    std::optional<SurfaceSize> size;
    if (flags.windowSize) size = SurfaceSize{flags.windowSize->width, flags.windowSize->height};
    std::unique_ptr<FrontEnd> window = DesktopFrontEnd::Open(config, title, error, size);
    if (!window) *error += "; run it with --headless to play without a window";
    return window;
  };
  int status = 0;
  std::unique_ptr<LaunchedRun> run = StartRun(argc, argv, options, makeFrontEnd, &status);
  if (!run) return status;
  run->frontEnd().Run(run->schedule());
  return run->Finish();
}

}  // namespace engine
