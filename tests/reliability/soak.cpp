// The soak (Soak) from the command line:
//   soak --game socketjam --work DIR [--boards N] [--mode campaign|limited|timetrial] [--seed N]
//        [--level N] [--assets DIR] [--allowance-mb X]
#include <cstdio>
#include <exception>
#include <cstdlib>
#include <string>

#include "tests/reliability/Soak.h"

int main(int argc, char** argv) {
  reliability::SoakOptions options;
  if ((argc - 1) % 2 != 0) {
    std::fprintf(stderr, "soak: %s has no value\n", argv[argc - 1]);
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--game") {
      options.game = value;
    } else if (flag == "--work") {
      options.work = value;
    } else if (flag == "--boards") {
      options.boards = std::atoi(value);
    } else if (flag == "--mode") {
      options.mode = value;
    } else if (flag == "--level") {
      options.level = std::atoi(value);
    } else if (flag == "--seed") {
      options.seed = std::strtoull(value, nullptr, 10);
    } else if (flag == "--assets") {
      options.assets = value;
    } else if (flag == "--allowance-mb") {
      options.allowanceMegabytes = std::atof(value);
    } else {
      std::fprintf(stderr, "soak: unknown flag %s\n", flag.c_str());
      return 2;
    }
  }
  if (options.game.empty() || options.work.empty() || options.boards <= 0) {
    std::fprintf(stderr, "usage: soak --game socketjam --work DIR [--boards N] [--mode M] [--seed N] [--level N] "
                         "[--assets DIR] [--allowance-mb X]\n");
    return 2;
  }
  try {
    return reliability::Soak(options).Run();
  } catch (const std::exception& error) {
    // A full disk or a folder that cannot be made ends the run as a failure, not a crash.
    std::printf("FAIL: soak: %s\n", error.what());
    return 1;
  }
}
