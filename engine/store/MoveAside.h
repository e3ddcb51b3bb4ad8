#pragma once
// Renames a file the game cannot use to a fresh name beside it ("settings.db.corrupt-1",
// "-2", ...), so the player's data is kept for a later look instead of being replaced.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Moves `file` to `<file>.<tag>-<n>` with the smallest n whose name is free. SQLite's
// companion files ("-wal", "-shm", "-journal") travel with it under the same new name, so the
// moved database stays whole and no stale journal is left to be replayed into a new file at
// the old name. Nothing that exists is ever overwritten. Returns the new path, or nothing with
// `error` describing why the file could not be moved.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string_view tag, std::string& error);

}  // namespace engine
