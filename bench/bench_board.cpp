// Cost of one frame of the real game with the busiest board on screen: map 40 from the shipped
// content, live and settled, with nothing touched and with one of its plugs held and circled
// under a finger. Everything a frame does is counted (input, physics steps, updates, routines,
// tweens, the null renderer), as the built-in player's campaign pays it.
//
// Content: the asset folder beside the game built with this program, or `--assets DIR`.
//   build/bench/bench/bench_board [--assets DIR]
//   bench/callgrind.sh build/bench/bench/bench_board level40_still 200
//   bench/callgrind.sh build/bench/bench/bench_board level40_dragged 200
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/BenchGame.h"
#include "bench/BenchScenario.h"
#include "engine/app/headless/HeadlessApp.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/SceneFile.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldRegistry.h"
#include "game/autoplay/Finger.h"
#include "game/board/Controller.h"
#include "game/board/LevelController.h"
#include "game/board/Plug.h"
#include "game/board/SetPlug.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/script/ObjectFinder.h"
#include "game/ui/UIManager.h"

namespace fs = std::filesystem;
using bench::DataFolder;
using bench::Fail;

namespace {

constexpr int kMap = 40;
struct World {
  std::unique_ptr<engine::HeadlessApp> app;
  engine::Vec2 pressedAt;
  int frame = 0;

  ~World() {
    if (app) app->Quit();
    app.reset();
    fs::remove_all(DataFolder());
  }
};

// The game from its main scene to map 40 on screen, live, with its ropes settled: what a
// player sees a few seconds after Play.
std::shared_ptr<World> MakeWorld() {
  bench::PrepareGame();
  auto world = std::make_shared<World>();
  fs::remove_all(DataFolder());
  fs::create_directories(DataFolder());
  engine::AppConfig config;
  config.assetRoot = bench::AssetRoot();
  config.dataDir = DataFolder();
  config.seeded = true;
  config.seed = 1;
  config.unheardAudio = true;  // as the headless game runs
  config.unseenFrames = true;
  world->app = std::make_unique<engine::HeadlessApp>(config);
  engine::HeadlessApp& app = *world->app;
  std::string error;
  if (!engine::LoadSceneFile(bench::AssetRoot() / "Scenes" / "Main.scene.json", app.scene(), app.assets().Resolver(), &error)) {
    Fail("cannot load the main scene: " + error);
  }
  GameManager* game = GameManager::Instance();
  if (!game) Fail("the main scene has no game manager");
  game->isTesting = true;  // as --level 40: every load builds map 40
  game->levelTesting = kMap;

  // Play is taken only once the board behind the menu has loaded, as the built-in player waits.
  const auto menuUp = [game] {
    const UIManager* ui = UIManager::Instance();
    return ui && ui->FirstSwitchDone() && ui->currState == UISTATE::MENU && !ui->RaycastShown() && !game->onLoad;
  };
  if (!app.AdvanceUntil(menuUp, 60)) Fail("no menu after 60 s");
  engine::GameObject* play = ObjectFinder::Find(app.scene(), "Canvas/Menu(Clone)/Panel/Play", &error);
  if (!play) Fail(error);
  Finger finger(app);
  if (const std::string why = finger.Tap(*play); !why.empty()) Fail("cannot tap Play: " + why);
  // The press goes in now, the release in the gap after the next frame.
  do app.AdvanceFrame();
  while (finger.Continue());
  const auto boardLive = [game] { return game->IsGameplay() && !game->onLoad && game->GetLevelController(); };
  if (!app.AdvanceUntil(boardLive, 60)) Fail("map 40 did not come on screen within 60 s");
  // The slide-in, the beats' fades and the ropes' swing are over after this.
  app.AdvanceSeconds(5);
  return world;
}

// The first plug of the board, pressed where the camera shows it.
void PressFirstPlug(World& world) {
  engine::HeadlessApp& app = *world.app;
  LevelController* board = GameManager::Instance()->GetLevelController();
  const Plug* plug = nullptr;
  for (const auto& set : board->setPlugs) {
    if (set && !set->plugs.empty() && set->plugs.front()) {
      plug = set->plugs.front().get();
      break;
    }
  }
  if (!plug) Fail("map 40 has no plug");
  Finger finger(app);
  if (const std::string why = finger.WhyNotDraggable(*plug); !why.empty()) Fail(why);
  const engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(plug->transform().position());
  world.pressedAt = {screen.x, screen.y};
  app.input().PointerDown(world.pressedAt);
  app.AdvanceFrame();
  if (!plug->controller || !plug->controller->canDrag) Fail("the press did not pick up " + plug->gameObject().path());
}

bench::Scenario StillScenario() {
  return [] {
    std::shared_ptr<World> world = MakeWorld();
    return std::function<void()>([world] { world->app->AdvanceFrame(); });
  };
}

bench::Scenario DraggedScenario() {
  return [] {
    std::shared_ptr<World> world = MakeWorld();
    PressFirstPlug(*world);
    return std::function<void()>([world] {
      // About a turn a second, 60 pixels across: a finger wandering with the plug held up.
      const float angle = static_cast<float>(world->frame++) * 0.1f;
      world->app->input().PointerMove(world->pressedAt + engine::Vec2(60.0f * std::cos(angle), 60.0f * std::sin(angle)));
      world->app->AdvanceFrame();
    });
  };
}

void BM_Level40Frame(benchmark::State& state) {
  std::function<void()> frame = (state.range(0) != 0 ? DraggedScenario() : StillScenario())();
  for (auto _ : state) frame();
}
BENCHMARK(BM_Level40Frame)->ArgName("dragged")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // --assets DIR is ours; everything else goes to Google Benchmark.
  const int kept = bench::TakeGameFlags(argc, argv);
  return bench::RunUnderCallgrindOrBenchmark(kept, argv, {
      {"level40_still", StillScenario()},
      {"level40_dragged", DraggedScenario()},
  });
}
