/*
 * Reads a finished or running game's output files into memory and picks lines out of them. Each
 * reader goes through ReadText, so a file that cannot be opened acts like an empty one: no log
 * lines, no errors and a report with its default values.
 */
#include "tests/reliability/RunOutput.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

namespace reliability {

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string LogTail(const std::filesystem::path& log, std::size_t count) {
  std::vector<std::string> lines;
  std::istringstream text(ReadText(log));
  for (std::string line; std::getline(text, line);) {
    // The [info] lines are dropped before counting, so `count` is spent on lines that may explain
    // a failure.
    if (line.rfind("[info]", 0) != 0) lines.push_back(line);
  }
  std::string tail;
  // Of 30 lines with a count of 20 this starts at 10. The comparison comes first because the
  // unsigned subtraction would wrap for a shorter log.
  for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) {
    tail += "    " + lines[i] + "\n";
  }
  return tail;
}

std::vector<std::string> ErrorLines(const std::filesystem::path& log) {
  std::vector<std::string> errors;
  std::istringstream text(ReadText(log));
  for (std::string line; std::getline(text, line);) {
    if (line.rfind("[error]", 0) == 0 || line.find("runtime error") != std::string::npos ||
        line.find("Sanitizer") != std::string::npos) {
      errors.push_back(line);
    }
  }
  return errors;
}

PlayerReport PlayerReport::Read(const std::filesystem::path& stdoutFile) {
  PlayerReport report;
  std::istringstream lines(ReadText(stdoutFile));
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json entry = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!entry.is_object() || !entry.contains("board")) continue;
    ++report.boards;
    // A board line without coins gives -1, which also goes into `purses`.
    report.coins = entry.value("coins", std::int64_t{-1});
    report.purses.push_back(report.coins);
    if (entry.value("won", false) && entry.value("mode", "") != "timetrial") {
      // Winning level 7 means level 8 is reached. The maximum keeps a later win on a lower level
      // from taking it back.
      report.levelReached = std::max(report.levelReached, entry.value("level", std::int64_t{0}) + 1);
    }
  }
  return report;
}

}  // namespace reliability
