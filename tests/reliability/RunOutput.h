#pragma once
// What a run of the game left in its output files, read back by the reliability drivers.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace reliability {

// A whole file as text (empty when it cannot be read).
std::string ReadText(const std::filesystem::path& file);

// The last `count` lines of a log that are not [info] lines, indented, for a failure report.
std::string LogTail(const std::filesystem::path& log, std::size_t count);

// The lines of a log that tell of a fault: the game's [error] lines and sanitizer reports.
std::vector<std::string> ErrorLines(const std::filesystem::path& log);

// What the built-in player reported done, from its board lines: each is printed once the
// board's coins are saved.
struct PlayerReport {
  int boards = 0;
  std::int64_t coins = -1;        // the purse after the last board reported; -1 without one
  std::int64_t levelReached = 0;  // the level after the last campaign board won; 0 without one
  std::vector<std::int64_t> purses;  // the purse after each board, in order
  static PlayerReport Read(const std::filesystem::path& stdoutFile);
};

}  // namespace reliability
