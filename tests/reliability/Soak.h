#pragma once
// The soak: the built-in player plays many boards in one run of the game while the run's
// resident memory is read after every board. The memory must stay flat: past a warm-up (a tenth
// of the boards, at least five; memory grows while boards not seen before bring their content,
// so in a campaign at least its forty maps), the memory of the last boards may exceed that of
// the first ones by at most a small allowance. The
// game must also end cleanly (in a sanitizer build: no error and no leak at exit). The memory
// after every board is written to memory.tsv in the work folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace reliability {

struct SoakOptions {
  std::filesystem::path game;
  std::filesystem::path assets;   // empty: the game's own
  std::filesystem::path work;
  int boards = 1000;
  std::string mode = "campaign";
  int level = 0;                  // every board on this map (0: the campaign's own maps)
  std::uint64_t seed = 1;
  double allowanceMegabytes = 8;  // how much the memory may grow past the warm-up
};

class Soak {
 public:
  explicit Soak(SoakOptions options) : options_(std::move(options)) {}
  // Prints the memory figures; 0 when the run was clean and the memory flat.
  int Run();

 private:
  SoakOptions options_;
};

}  // namespace reliability
