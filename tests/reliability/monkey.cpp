// The monkey run (MonkeyRun) from the command line:
//   monkey --assets DIR --work DIR [--game socketjam] [--commands N] [--stretch N] [--seed N]
//          [--must-reach STATE,STATE,...]
#include <cstdio>
#include <exception>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/reliability/MonkeyRun.h"

int main(int argc, char** argv) {
  reliability::MonkeyOptions options;
  if ((argc - 1) % 2 != 0) {
    std::fprintf(stderr, "monkey: %s has no value\n", argv[argc - 1]);
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--game") {
      options.game = value;
    } else if (flag == "--assets") {
      options.assets = value;
    } else if (flag == "--work") {
      options.work = value;
    } else if (flag == "--commands") {
      options.commands = std::atol(value);
    } else if (flag == "--stretch") {
      options.stretch = std::atol(value);
    } else if (flag == "--seed") {
      options.seed = std::strtoull(value, nullptr, 10);
    } else if (flag == "--must-reach") {
      std::istringstream states(value);
      for (std::string state; std::getline(states, state, ',');) options.mustReach.push_back(state);
    } else {
      std::fprintf(stderr, "monkey: unknown flag %s\n", flag.c_str());
      return 2;
    }
  }
  if (options.assets.empty() || options.work.empty() || options.commands <= 0 || options.stretch <= 0) {
    std::fprintf(stderr, "usage: monkey --assets DIR --work DIR [--game socketjam] [--commands N] [--stretch N] "
                         "[--seed N] [--must-reach STATE,...]\n");
    return 2;
  }
  try {
    return reliability::MonkeyRun(options).Run();
  } catch (const std::exception& error) {
    // A full disk or a folder that cannot be made ends the run as a failure, not a crash.
    std::printf("FAIL: monkey: %s\n", error.what());
    return 1;
  }
}
