#pragma once
// A settings database read straight through SQLite, the way a tool outside the game would:
// SQLite's full integrity check, then every row as the store wrote it. The files are left as
// they were found (no checkpoint on close), so the game's own next start still has to recover
// whatever a crash left behind.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace reliability {

// The store's value kinds, in the order of the "kind" column: int, float, text.
using StoredValue = std::variant<std::int64_t, float, std::string>;

struct StoreFile {
  bool exists = false;                   // there is a database file at all
  std::vector<std::string> problems;     // what SQLite or the row layout found wrong
  std::map<std::string, StoredValue> rows;

  // Reads `file`. A missing file is no problem (a fresh player), nor is a database without a
  // single table (one the game was still making when the power went); anything else that cannot
  // be opened, checked or decoded is.
  static StoreFile Read(const std::filesystem::path& file);
};

}  // namespace reliability
