// Cost of one physics step of the ropes on a busy board: 8 ropes of 24 points each, hanging
// still (settled, so asleep) and with every rope's second plug being dragged in a circle, which
// keeps every rope simulating (the goal: under 0.05 ms per physics step).
#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchScenario.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RopeSimulation.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr int kRopes = 8;

struct World {
  Scene scene;
  std::vector<Transform*> dragged;
  int step = 0;

  void Advance(bool drag) {
    if (drag) {
      // Each rope's free plug circles at about one turn a second, as under a finger.
      const float angle = static_cast<float>(step) * kStep * 6.0f;
      for (std::size_t i = 0; i < dragged.size(); ++i) {
        dragged[i]->SetPosition(Vec3(1.0f + 0.3f * std::cos(angle), 2.0f + 0.3f * std::sin(angle),
                                     static_cast<float>(i)));
      }
    }
    Physics::StepRopes(scene, kStep);
    ++step;
  }
};

std::shared_ptr<World> MakeWorld() {
  auto world = std::make_shared<World>();
  for (int i = 0; i < kRopes; ++i) {
    const float z = static_cast<float>(i);
    GameObject* a = world->scene.CreateObject("PlugA");
    GameObject* b = world->scene.CreateObject("PlugB");
    a->transform().SetPosition(Vec3(-1, 2, z));
    b->transform().SetPosition(Vec3(1, 2, z));
    auto* rope = world->scene.CreateObject("Rope")->AddComponent<RopeSimulation>();
    rope->anchors = {&a->transform(), &b->transform()};
    rope->segmentLength = 0.1f;
    rope->pointsPerSpan = 22;  // 24 points
    world->dragged.push_back(&b->transform());
  }
  // Settled first, so the still case measures ropes at rest, asleep, rather than still falling.
  for (int i = 0; i < 300; ++i) world->Advance(false);
  return world;
}

bench::Scenario RopeScenario(bool drag) {
  return [drag] {
    std::shared_ptr<World> world = MakeWorld();
    return std::function<void()>([world, drag] { world->Advance(drag); });
  };
}

void BM_RopeStep(benchmark::State& state) {
  std::function<void()> step = RopeScenario(state.range(0) != 0)();
  for (auto _ : state) step();
}
BENCHMARK(BM_RopeStep)->ArgName("dragged")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunUnderCallgrindOrBenchmark(argc, argv, {
      {"ropes8_hanging", RopeScenario(false)},
      {"ropes8_dragged", RopeScenario(true)},
  });
}
