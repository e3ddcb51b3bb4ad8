// How long the end-of-frame save takes: one flush of 50 changed settings (a mix of ints,
// floats and text), and the flush of a frame that wrote nothing.
#include "bench/BenchScenario.h"
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

class TempFolder {
 public:
  explicit TempFolder(const std::string& name)
      : path_(fs::temp_directory_path() /
              ("sj-bench-store-" + std::to_string(::getpid()) + "-" + name)) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

constexpr int kKeys = 50;

std::vector<std::string> MakeKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back("options.setting" + std::to_string(i));
  return keys;
}

// Every key gets a new value, so each flush really writes all 50.
void ChangeAll(engine::SettingsStore& store, const std::vector<std::string>& keys, int round) {
  for (int i = 0; i < kKeys; ++i) {
    switch (i % 3) {
      case 0: store.SetInt(keys[i], round * kKeys + i); break;
      case 1: store.SetFloat(keys[i], static_cast<float>(round * 4 + i) * 0.25f); break;
      default: store.SetString(keys[i], "value " + std::to_string(round) + "/" + std::to_string(i));
    }
  }
}

void BM_FlushFiftyKeys(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const TempFolder folder("fifty");
  engine::SettingsStore store(folder.Path() / "settings.db");
  const std::vector<std::string> keys = MakeKeys();
  int round = 0;
  for (auto _ : state) {
    ChangeAll(store, keys, ++round);  // not part of the figure: only the flush is timed
    const auto start = std::chrono::steady_clock::now();
    const bool saved = store.Flush();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!saved) {
      state.SkipWithError("flush failed");
      break;
    }
    state.SetIterationTime(elapsed.count());
  }
  state.counters["keys_per_flush"] = kKeys;
}
BENCHMARK(BM_FlushFiftyKeys)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FlushNothingPending(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const TempFolder folder("idle");
  engine::SettingsStore store(folder.Path() / "settings.db");
  ChangeAll(store, MakeKeys(), 1);
  store.Flush();
  for (auto _ : state) benchmark::DoNotOptimize(store.Flush());
}
BENCHMARK(BM_FlushNothingPending)->Unit(benchmark::kNanosecond);

// One round of 50 changed keys and their flush, for instruction counts (setting the values is
// counted too; it is a small share of the flush).
bench::Scenario FlushScenario() {
  return [] {
    auto folder = std::make_shared<TempFolder>("callgrind");
    auto store = std::make_shared<engine::SettingsStore>(folder->Path() / "settings.db");
    auto keys = std::make_shared<std::vector<std::string>>(MakeKeys());
    auto round = std::make_shared<int>(0);
    return std::function<void()>([folder, store, keys, round] {
      ChangeAll(*store, *keys, ++*round);
      store->Flush();
    });
  };
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunUnderCallgrindOrBenchmark(argc, argv, {{"flush50", FlushScenario()}});
}
