// Cost of turning the scene into a frame's draw data (FrameExtractor), on the real game: the
// last campaign board (map 40, eight sets) under the in-game panel while a plug is dragged, so
// ropes are rebuilt and the board moves every frame. Only the extraction is measured; the
// frame that moves the plug runs outside the count. Beside it, what glyph images cost: the
// loading screen's letters (what the first frame makes) and the whole printable ASCII set.
//
// Content: the asset folder beside the game built with this program, or `--assets DIR`.
//   build/bench/bench/bench_extract [--assets DIR]
//   bench/callgrind.sh build/bench/bench/bench_extract extract_level40_drag 200
//   bench/callgrind.sh build/bench/bench/bench_extract glyphs_loading_screen 3
//   bench/callgrind.sh build/bench/bench/bench_extract glyphs_ascii 3
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/BenchScenario.h"
#include "engine/app/headless/HeadlessApp.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/ReadWholeFile.h"
#include "engine/asset/SceneFile.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameExtractor.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/text/Font.h"
#include "engine/text/Utf8.h"
#include "game/autoplay/Finger.h"
#include "game/board/Controller.h"
#include "game/board/LevelController.h"
#include "game/board/Plug.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"

namespace fs = std::filesystem;
using bench::DataFolder;
using bench::Fail;

namespace {

constexpr int kLevel = 40;

// The game on map 40, in play, with a plug held by the finger; each Step moves the finger a
// little (a frame, not counted) and extracts the frame (counted).
class DraggingBoard {
 public:
  DraggingBoard() {
    bench::PrepareGame();
    fs::remove_all(DataFolder());
    fs::create_directories(DataFolder());
    engine::AppConfig config;
    config.assetRoot = bench::AssetRoot();
    config.dataDir = DataFolder();
    config.seeded = true;
    config.seed = 1;
    config.unheardAudio = true;
    app_ = std::make_unique<engine::HeadlessApp>(config);
    std::string error;
    if (!engine::LoadSceneFile(bench::AssetRoot() / "Scenes" / "Main.scene.json", app_->scene(), app_->assets().Resolver(), &error)) {
      Fail("cannot load the main scene: " + error);
    }
    GameManager* game = app_->scene().FindObjectOfType<GameManager>();
    if (!game) Fail("the main scene has no game manager");
    game->isTesting = true;  // as --level 40
    game->levelTesting = kLevel;
    const auto settled = [] {
      const UIManager* ui = UIManager::Instance();
      return ui && ui->FirstSwitchDone() && !ui->RaycastShown();
    };
    if (!app_->AdvanceUntil([&] { return settled() && UIManager::Instance()->currState == UISTATE::MENU; }, 60)) {
      Fail("no menu");
    }
    Finger finger(*app_);
    if (const std::string why = finger.Tap(UIManager::Instance()->GetUIMenu()->play->gameObject()); !why.empty()) Fail(why);
    if (!app_->AdvanceUntil([&] { return settled() && game->IsGameplay() && !game->onLoad; }, 30)) Fail("no game started");
    app_->AdvanceSeconds(1);
    Grab(*game);
  }
  ~DraggingBoard() {
    app_->input().PointerUp(at_);
    app_->Quit();
    app_.reset();
    fs::remove_all(DataFolder());
  }

  // The finger sways along a small circle, a frame a step.
  void MoveFinger() {
    ++step_;
    const float angle = static_cast<float>(step_) * 0.15f;
    app_->input().PointerMove(at_ + engine::Vec2{std::cos(angle), std::sin(angle)} * 60.0f);
    app_->AdvanceFrame();
  }
  void Extract() { extractor_.Extract(app_->scene(), app_->display(), frame_); }
  const engine::RenderFrame& frame() const { return frame_; }

 private:
  void Grab(const GameManager& game) {
    const LevelController* board = game.GetLevelController();
    if (!board) Fail("no board on screen");
    const engine::Camera* camera = engine::Camera::Main();
    for (const Plug* plug : board->gameObject().GetComponentsInChildren<Plug>()) {
      const engine::Vec3 screen = camera->WorldToScreenPoint(plug->transform().position());
      at_ = {screen.x, screen.y};
      app_->input().PointerDown(at_);
      app_->AdvanceFrame();
      if (plug->controller && plug->controller->canDrag) return;  // it took the press
      app_->input().PointerUp(at_);
      app_->AdvanceFrame();
    }
    Fail("no plug of map 40 could be picked up");
  }

  std::unique_ptr<engine::HeadlessApp> app_;
  engine::FrameExtractor extractor_;
  engine::RenderFrame frame_;
  engine::Vec2 at_{0, 0};
  int step_ = 0;
};

bench::Scenario ExtractScenario() {
  return [] {
    auto board = std::make_shared<DraggingBoard>();
    board->Extract();
    std::fprintf(stderr, "extract_level40_drag: %zu mesh draws, %zu particles, %zu UI quads in %zu elements\n",
                 board->frame().meshes.size(), board->frame().particles.size(), board->frame().ui.quads.size(),
                 board->frame().ui.elements.size());
    return std::function<void()>([board] {
      // The frame that moves the plug is not what is measured here.
      CALLGRIND_TOGGLE_COLLECT;
      board->MoveFinger();
      CALLGRIND_TOGGLE_COLLECT;
      board->Extract();
    });
  };
}

void BM_ExtractWhileDragging(benchmark::State& state) {
  DraggingBoard board;
  for (auto _ : state) {
    state.PauseTiming();
    board.MoveFinger();
    state.ResumeTiming();
    board.Extract();
  }
  state.counters["meshes"] = static_cast<double>(board.frame().meshes.size());
  state.counters["quads"] = static_cast<double>(board.frame().ui.quads.size());
}
BENCHMARK(BM_ExtractWhileDragging)->Unit(benchmark::kMicrosecond);

// A fresh font each time, so every glyph image is made again.
std::vector<std::uint8_t> FontBytes() {
  std::string contents;
  if (engine::ReadWholeFile(bench::AssetRoot() / "Fonts" / "Default.ttf", contents) != engine::FileRead::Ok) {
    Fail("cannot read " + (bench::AssetRoot() / "Fonts" / "Default.ttf").string());
  }
  return {contents.begin(), contents.end()};
}

int MakeGlyphs(const std::vector<std::uint8_t>& bytes, const std::string& text) {
  std::shared_ptr<engine::Font> font = engine::Font::Read(bytes);
  if (!font) Fail("the default font does not read");
  std::size_t at = 0;
  while (at < text.size()) font->Glyph(engine::NextCodePoint(text, at));
  return font->imagesMade();
}

// What the loading screen shows, the first frame's letters.
const std::string kLoadingScreen = "SOCKET JAM Plug in. Make music. LOADING";

std::string PrintableAscii() {
  std::string all;
  for (char c = 33; c < 127; ++c) all += c;
  return all;
}

bench::Scenario GlyphScenario(std::string text) {
  return [text] {
    bench::PrepareGame();
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(FontBytes());
    std::fprintf(stderr, "%d glyph images per repetition\n", MakeGlyphs(*bytes, text));
    return std::function<void()>([bytes, text] { benchmark::DoNotOptimize(MakeGlyphs(*bytes, text)); });
  };
}

void BM_Glyphs(benchmark::State& state, const std::string& text) {
  bench::PrepareGame();
  const std::vector<std::uint8_t> bytes = FontBytes();
  int made = 0;
  for (auto _ : state) made = MakeGlyphs(bytes, text);
  state.counters["glyphs"] = made;
}
BENCHMARK_CAPTURE(BM_Glyphs, loading_screen, kLoadingScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Glyphs, ascii, PrintableAscii())->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // --assets DIR is ours; everything else goes to Google Benchmark.
  const int kept = bench::TakeGameFlags(argc, argv);
  return bench::RunUnderCallgrindOrBenchmark(kept, argv,
                                             {{"extract_level40_drag", ExtractScenario()},
                                              {"glyphs_loading_screen", GlyphScenario(kLoadingScreen)},
                                              {"glyphs_ascii", GlyphScenario(PrintableAscii())}});
}
