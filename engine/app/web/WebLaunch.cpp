// The program's entry in the page: the run is started here and handed to the browser, which
// runs its frames after main returns; when the run is over it is finished as on the desktop
// (saved, state dump and screenshot written) and the page is told its exit status.
#include <emscripten.h>

#include <memory>

#include "engine/app/Launcher.h"
#include "engine/app/RunSchedule.h"
#include "engine/app/web/WebFrontEnd.h"
#include "engine/base/Log.h"

namespace engine {

// The run outlives main: the browser calls back for its frames.
std::unique_ptr<LaunchedRun> running;

namespace {

EM_JS(void, sj_page_run_over, (int status), {
  if (Module.sjRunOver) Module.sjRunOver(status);
});

}  // namespace

int Launch(int argc, char** argv, const LaunchOptions& options) {
  const FrontEndMaker makeFrontEnd = [](const AppConfig& config, const EngineFlags&,
                                        std::string* error) -> std::unique_ptr<FrontEnd> {
    return WebFrontEnd::Open(config, error);
  };
  int status = 0;
  std::unique_ptr<LaunchedRun> run = StartRun(argc, argv, options, makeFrontEnd, &status);
  if (!run) {
    sj_page_run_over(status);
    return status;
  }
  running = std::move(run);
  auto& frontEnd = static_cast<WebFrontEnd&>(running->frontEnd());
  frontEnd.onOver = [] { sj_page_run_over(running->Finish()); };
  frontEnd.Run(running->schedule());
  return 0;
}

}  // namespace engine

// The page's look into the game (its tests): the state dump as of now, written to `path`.
extern "C" EMSCRIPTEN_KEEPALIVE int sj_web_dump_state(const char* path) {
  if (!engine::running) return 0;
  std::string error;
  if (engine::running->DumpState(path, &error)) return 1;
  engine::Log::Error("state dump: " + error);
  return 0;
}
