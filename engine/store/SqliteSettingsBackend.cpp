/*
 * Forwards the backend calls to a SettingsDatabase for one fixed path, and supplies the ForFile
 * factory that makes SQLite the store's backend.
 */
#include "engine/store/SqliteSettingsBackend.h"

#include <system_error>

#include "engine/store/MoveAside.h"

namespace engine {

std::unique_ptr<SettingsBackend> SettingsBackend::ForFile(const std::filesystem::path& file) {
  return std::make_unique<SqliteSettingsBackend>(file);
}

SettingsOpenResult SqliteSettingsBackend::Open(SettingsMap& values) { return database_.Open(file_, values); }

bool SqliteSettingsBackend::Commit(bool clearAll, const SettingsKeySet& changed, const SettingsMap& values,
                                   std::string& error) {
  return database_.Commit(clearAll, changed, values, error);
}

// The link itself is examined, not its target, so a dangling symlink still counts as present.
bool SqliteSettingsBackend::Exists() const {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(file_, ec));
}

std::optional<std::filesystem::path> SqliteSettingsBackend::MoveAside(std::string_view tag, std::string& error) {
  // The qualifier is needed because the member function hides the free one of the same name.
  return engine::MoveAside(file_, tag, error);
}

}  // namespace engine
