#pragma once
// The desktop's settings backend: the SQLite file (SettingsDatabase), moved aside with its
// journal files when it cannot be used (MoveAside.h).
#include "engine/store/SettingsBackend.h"
#include "engine/store/SettingsDatabase.h"

namespace engine {

class SqliteSettingsBackend final : public SettingsBackend {
 public:
  explicit SqliteSettingsBackend(std::filesystem::path file) : file_(std::move(file)) {}

  SettingsOpenResult Open(SettingsMap& values) override;
  bool Commit(bool clearAll, const SettingsKeySet& changed, const SettingsMap& values, std::string& error) override;
  bool Exists() const override;
  std::optional<std::filesystem::path> MoveAside(std::string_view tag, std::string& error) override;

 private:
  std::filesystem::path file_;
  SettingsDatabase database_;
};

}  // namespace engine
