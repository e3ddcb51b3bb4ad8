// Cost of the mixer for one second of audio: 8 looping stems of a board (half of them at
// 44.1 kHz, so they resample) plus 16 one-shots started during that second, pulled in
// 512-frame blocks as SDL's callback would. The goal: under 1 % of one core, 10 ms per second.
#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchScenario.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

constexpr std::size_t BlockFrames = 512;

std::shared_ptr<AudioClip> Tone(double hz, double seconds, int rate, int channels) {
  const auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<float> samples(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.05f * static_cast<float>(std::sin(hz * static_cast<double>(i / channels) / rate * 6.283185));
  }
  return std::make_shared<AudioClip>("tone", rate, channels, std::move(samples));
}

struct World {
  AudioMixer mixer;
  std::vector<std::shared_ptr<AudioClip>> shots;
  std::vector<int> shotEmitters;
  std::vector<float> block = std::vector<float>(BlockFrames * AudioMixer::Channels);
};

std::shared_ptr<World> MakeWorld() {
  Log::SetEcho(false);
  auto world = std::make_shared<World>();
  for (int stem = 0; stem < 8; ++stem) {
    const int rate = stem % 2 ? 44100 : 48000;
    world->mixer.StartVoice({Tone(110.0 * (stem + 1), 4.0, rate, 2), world->mixer.OpenEmitter(), 0.8f, false, true, 1});
  }
  for (int shot = 0; shot < 16; ++shot) {
    world->shots.push_back(Tone(880.0 + 40 * shot, 0.4, shot % 2 ? 22050 : 48000, 1));
    world->shotEmitters.push_back(world->mixer.OpenEmitter());
  }
  return world;
}

// One second: every 1/16 s one more one-shot starts, each on its own emitter as a plug would.
void MixOneSecond(World& world) {
  int started = 0;
  for (std::size_t done = 0; done < AudioMixer::SampleRate; done += BlockFrames) {
    while (started < 16 && done >= static_cast<std::size_t>(started) * AudioMixer::SampleRate / 16) {
      const auto shot = static_cast<std::size_t>(started);
      world.mixer.StartVoice({world.shots[shot], world.shotEmitters[shot], 1, false, false, 0});
      ++started;
    }
    world.mixer.Mix(world.block.data(), BlockFrames);
    world.mixer.CollectEnded();
  }
  benchmark::DoNotOptimize(world.block.data());
}

bench::Scenario MixScenario() {
  return [] {
    std::shared_ptr<World> world = MakeWorld();
    return std::function<void()>([world] { MixOneSecond(*world); });
  };
}

void BM_MixOneSecond(benchmark::State& state) {
  std::function<void()> second = MixScenario()();
  // Time per iteration is the mixing time per second of audio: 10 ms is 1 % of a core.
  for (auto _ : state) second();
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunUnderCallgrindOrBenchmark(argc, argv, {
      {"stems8_oneshots16", MixScenario()},
  });
}
