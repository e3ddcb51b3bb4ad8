// Cost of one frame of the headless application: empty, with 1,000 running tweens, with
// 1,000 suspended routines, and with both (the goal: under 1 % of a 16.7 ms frame).
#include <memory>

#include "bench/BenchScenario.h"
#include "engine/app/headless/HeadlessApp.h"
#include "engine/base/Log.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tweener.h"

using namespace engine;

namespace {

class Sleeper : public Component {
 public:
  // Waits longer than any benchmark runs, so the routine stays suspended and is checked each frame.
  StagedRoutine Nap() {
    co_await WaitForSeconds{1e9};
  }
};

struct World {
  std::unique_ptr<HeadlessApp> app;
};

std::shared_ptr<World> MakeWorld(int tweens, int routines) {
  Log::SetEcho(false);
  auto world = std::make_shared<World>();
  AppConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / "sj-bench-frame";
  config.assetRoot = config.dataDir / "assets";
  world->app = std::make_unique<HeadlessApp>(config);
  Scene& scene = world->app->scene();
  GameObject* parent = scene.CreateObject("Board");
  for (int i = 0; i < tweens; ++i) {
    GameObject* plug = scene.CreateObject("Plug", &parent->transform());
    // Endless loops, so the count of active tweens never drops during the run.
    world->app->tweener()
        .LocalMove(plug->transform(), Vec3(static_cast<float>(i % 10), 1, 0), 1.0f)
        .SetLoops(-1);
  }
  Sleeper* sleeper = scene.CreateObject("Sleepers")->AddComponent<Sleeper>();
  for (int i = 0; i < routines; ++i) sleeper->StartRoutine(sleeper->Nap());
  world->app->AdvanceFrames(2);
  return world;
}

bench::Scenario FrameScenario(int tweens, int routines) {
  return [tweens, routines] {
    std::shared_ptr<World> world = MakeWorld(tweens, routines);
    return std::function<void()>([world] { world->app->AdvanceFrame(); });
  };
}

void BM_Frame(benchmark::State& state) {
  std::function<void()> frame = FrameScenario(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))();
  for (auto _ : state) frame();
}
BENCHMARK(BM_Frame)->ArgNames({"tweens", "routines"})->Args({0, 0})->Args({1000, 0})->Args({0, 1000})->Args({1000, 1000})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunUnderCallgrindOrBenchmark(argc, argv, {
      {"empty", FrameScenario(0, 0)},
      {"tweens1000", FrameScenario(1000, 0)},
      {"routines1000", FrameScenario(0, 1000)},
      {"tweens1000_routines1000", FrameScenario(1000, 1000)},
  });
}
