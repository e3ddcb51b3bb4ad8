// The GLES 3 backend on a frame the size of level 40 with the in-game panel, at 540 x 960 on
// SDL's offscreen driver (Mesa's llvmpipe where there is no GPU):
//   - Google Benchmark: the time of a whole frame, drawn and finished (glFinish), with the
//     light's shadows Soft and None, and with 4x multisampling forced; the CPU column is the
//     whole process's, the rasteriser's threads included;
//   - under callgrind (bench/callgrind_gles3.sh): instructions of Draw alone, the submission,
//     split into our code and the driver's;
//   - SJ_BENCH_PNG=file.png: writes one drawn frame, to look at (SJ_BENCH_SHADOWS=None: without).
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/Gles3BenchScene.h"
#include "engine/base/Log.h"
#include "engine/render/gles3/Gl.h"
#include "engine/render/gles3/Gles3Renderer.h"
#include "tests/render/OffscreenGl.h"
#include "tests/render/PngFile.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Bench {
  render_test::OffscreenGl gl;
  std::unique_ptr<engine::Gles3Renderer> renderer;
  std::unique_ptr<bench::Gles3BenchScene> scene;
  int step = 0;

  bool Open(engine::ShadowMode shadows) {
    engine::Log::SetEcho(false);
    std::string error;
    if (!gl.Open(kWidth, kHeight, &error)) {
      std::fprintf(stderr, "no offscreen GL: %s\n", error.c_str());
      return false;
    }
    renderer = std::make_unique<engine::Gles3Renderer>();
    if (!renderer->Init(&error)) {
      std::fprintf(stderr, "renderer: %s\n", error.c_str());
      return false;
    }
    scene = std::make_unique<bench::Gles3BenchScene>(kWidth, kHeight, SJ_ASSETS_SOURCE, SJ_BENCH_FONT);
    scene->frame().light.shadows = shadows;
    return true;
  }
  void Frame() {
    scene->Step(++step);
    renderer->Draw(scene->frame());
  }
};

void BM_Level40Frame(benchmark::State& state) {
  Bench bench;
  if (!bench.Open(state.range(0) ? engine::ShadowMode::Soft : engine::ShadowMode::None)) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  // 0: the renderer's own choice (none on a software rasteriser).
  if (state.range(1) > 0) bench.renderer->SetSamples(static_cast<int>(state.range(1)));
  for (int i = 0; i < 3; ++i) bench.Frame();  // shaders compiled, buffers made
  glFinish();
  for (auto _ : state) {
    bench.Frame();
    glFinish();  // an offscreen frame is drawn when asked for, not when submitted
  }
  state.counters["drawCalls"] = bench.renderer->lastDrawCalls();
  state.counters["meshDraws"] = static_cast<double>(bench.scene->frame().meshes.size());
  state.counters["uiQuads"] = static_cast<double>(bench.scene->frame().ui.quads.size());
}
// What every frame costs whatever it holds: clearing, resolving the samples, the copy out.
void BM_EmptyFrame(benchmark::State& state) {
  Bench bench;
  if (!bench.Open(engine::ShadowMode::None)) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  engine::RenderFrame empty;
  empty.width = kWidth;
  empty.height = kHeight;
  empty.hasCamera = true;
  empty.camera = bench.scene->frame().camera;
  for (int i = 0; i < 3; ++i) bench.renderer->Draw(empty);
  glFinish();
  for (auto _ : state) {
    bench.renderer->Draw(empty);
    glFinish();
  }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();

BENCHMARK(BM_Level40Frame)->ArgNames({"shadows", "samples"})->Args({1, 0})->Args({0, 0})->Args({1, 4})->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();

// Counts Draw only: the scene's stepping and the driver finishing its work are outside.
int CountUnderCallgrind(const char* scenario, int reps) {
  const bool shadows = std::string(scenario) != "level40_noshadows";
  Bench bench;
  if (!bench.Open(shadows ? engine::ShadowMode::Soft : engine::ShadowMode::None)) return 1;
  for (int i = 0; i < 3; ++i) bench.Frame();
  glFinish();
  CALLGRIND_ZERO_STATS;
  for (int i = 0; i < reps; ++i) {
    bench.scene->Step(++bench.step);
    CALLGRIND_TOGGLE_COLLECT;
    bench.renderer->Draw(bench.scene->frame());
    CALLGRIND_TOGGLE_COLLECT;
    glFinish();
  }
  CALLGRIND_DUMP_STATS_AT(scenario);
  std::printf("%s: %d frames counted, %d draw calls a frame\n", scenario, reps, bench.renderer->lastDrawCalls());
  return 0;
}

int WritePicture(const char* path, engine::ShadowMode shadows) {
  Bench bench;
  if (!bench.Open(shadows)) return 1;
  for (int i = 0; i < 30; ++i) bench.Frame();
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  if (!bench.renderer->ReadPixels(&rgba, &width, &height) || !render_test::WritePng(path, rgba, width, height)) {
    std::fprintf(stderr, "could not write %s\n", path);
    return 1;
  }
  const engine::Gles3Renderer::FrameStats& stats = bench.renderer->lastFrameStats();
  std::printf("%s: %d x %d, %d draw calls (%d into the shadow map, %d for the UI), %d mesh draws\n", path, width, height,
              stats.drawCalls, stats.shadowCalls, stats.uiCalls, stats.meshInstances);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* scenario = std::getenv("SJ_CALLGRIND_SCENARIO")) {
    const char* reps = std::getenv("SJ_CALLGRIND_REPS");
    return CountUnderCallgrind(scenario, reps ? std::atoi(reps) : 20);
  }
  if (const char* path = std::getenv("SJ_BENCH_PNG")) {
    const char* shadows = std::getenv("SJ_BENCH_SHADOWS");
    return WritePicture(path, shadows && std::string(shadows) == "None" ? engine::ShadowMode::None : engine::ShadowMode::Soft);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
