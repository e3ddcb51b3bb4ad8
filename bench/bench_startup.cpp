// Start-up of the real game, headless: the main scene loaded from the shipped content and
// frames run until the menu is up and takes taps, from an empty data folder each time. Headless
// frames do not sleep, so the loading screen's authored waits cost only the frames that pass
// meanwhile: what is measured is the CPU the preload itself takes (the goal: under 150 ms).
//
// Content: the asset folder beside the game built with this program (it holds the synthesised
// sounds), or `--assets DIR`.
//   build/bench/bench/bench_startup [--assets DIR]
//   bench/callgrind.sh build/bench/bench/bench_startup startup_to_menu 3
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/BenchGame.h"
#include "bench/BenchScenario.h"
#include "engine/app/headless/HeadlessApp.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/SceneFile.h"
#include "engine/base/Log.h"
#include "engine/scene/FieldRegistry.h"
#include "game/core/GameComponents.h"
#include "game/ui/UIManager.h"

namespace fs = std::filesystem;
using bench::DataFolder;
using bench::Fail;

namespace {

bool MenuIsUp() {
  const UIManager* ui = UIManager::Instance();
  return ui && ui->FirstSwitchDone() && ui->currState == UISTATE::MENU && !ui->RaycastShown();
}

// One cold start: an empty data folder, the scene read from its file, frames until the menu.
// Returns the frames it took.
int StartToMenu() {
  const fs::path data = DataFolder();
  fs::remove_all(data);
  fs::create_directories(data);
  engine::AppConfig config;
  config.assetRoot = bench::AssetRoot();
  config.dataDir = data;
  config.seeded = true;
  config.seed = 1;
  config.unheardAudio = true;  // as the headless game runs
  config.unseenFrames = true;
  engine::HeadlessApp app(config);
  std::string error;
  if (!engine::LoadSceneFile(bench::AssetRoot() / "Scenes" / "Main.scene.json", app.scene(), app.assets().Resolver(), &error)) {
    Fail("cannot load the main scene: " + error);
  }
  int frames = 0;
  while (!MenuIsUp()) {
    if (app.clock().realTime() > 60) Fail("no menu after 60 s of game time");
    app.AdvanceFrame();
    ++frames;
  }
  app.Quit();
  return frames;
}

bench::Scenario StartUpScenario() {
  return [] {
    bench::PrepareGame();
    return std::function<void()>([] { benchmark::DoNotOptimize(StartToMenu()); });
  };
}

void BM_StartToMenu(benchmark::State& state) {
  bench::PrepareGame();
  int frames = 0;
  for (auto _ : state) frames = StartToMenu();
  state.counters["frames"] = frames;
}
// CPU time is the figure: the process's, so the audio or any other thread would count too.
BENCHMARK(BM_StartToMenu)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // --assets DIR is ours; everything else goes to Google Benchmark.
  const int kept = bench::TakeGameFlags(argc, argv);
  const int status = bench::RunUnderCallgrindOrBenchmark(kept, argv, {{"startup_to_menu", StartUpScenario()}});
  fs::remove_all(DataFolder());
  return status;
}
