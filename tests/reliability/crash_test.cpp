// The kill and power-cut tests (CrashLoop) from the command line:
//   crash_test kill|power-cut --game socketjam [--cut-game socketjam_cut] --shop-script FILE
//              --work DIR [--assets DIR (default: the one beside the game)] [--stops N] [--seed N]
#include <cstdio>
#include <exception>
#include <cstdlib>
#include <string>

#include "tests/reliability/CrashLoop.h"

int main(int argc, char** argv) {
  reliability::CrashOptions options;
  if (argc < 2) {
    std::fprintf(stderr, "usage: crash_test kill|power-cut --game P [--cut-game P] --shop-script F --work DIR "
                         "[--assets DIR] [--stops N] [--seed N]\n");
    return 2;
  }
  const std::string way = argv[1];
  if (way == "kill") {
    options.way = reliability::CrashOptions::Way::Kill;
  } else if (way == "power-cut") {
    options.way = reliability::CrashOptions::Way::PowerCut;
  } else {
    std::fprintf(stderr, "crash_test: the first word is kill or power-cut, not '%s'\n", way.c_str());
    return 2;
  }
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--game") {
      options.game = value;
    } else if (flag == "--cut-game") {
      options.cutGame = value;
    } else if (flag == "--shop-script") {
      options.shopScript = value;
    } else if (flag == "--work") {
      options.work = value;
    } else if (flag == "--assets") {
      options.assets = value;
    } else if (flag == "--stops") {
      options.stops = std::atoi(value);
    } else if (flag == "--seed") {
      options.seed = std::strtoull(value, nullptr, 10);
    } else {
      std::fprintf(stderr, "crash_test: unknown flag %s\n", flag.c_str());
      return 2;
    }
  }
  if ((argc - 2) % 2 != 0) {
    std::fprintf(stderr, "crash_test: %s has no value\n", argv[argc - 1]);
    return 2;
  }
  if (options.game.empty() || options.work.empty() || options.shopScript.empty() ||
      (options.way == reliability::CrashOptions::Way::PowerCut && options.cutGame.empty())) {
    std::fprintf(stderr, "crash_test: --game, --shop-script and --work are needed, and --cut-game for power cuts\n");
    return 2;
  }
  // Both programs play the content beside the game.
  if (options.assets.empty()) options.assets = options.game.parent_path() / "assets";
  try {
    return reliability::CrashLoop(options).Run();
  } catch (const std::exception& error) {
    // A full disk or a folder that cannot be made ends the run as a failure, not a crash.
    std::printf("FAIL: crash_test: %s\n", error.what());
    return 1;
  }
}
