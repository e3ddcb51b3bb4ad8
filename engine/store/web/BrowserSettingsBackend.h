#pragma once
// The page's settings backend: the whole store as one browser-storage value (SettingsText.h)
// under the store file's path as its key ("/socketjam/settings.db"). A flush writes the whole
// store in one setItem, so a tab closed at any moment leaves the old state or the new, never a
// mix. A value that does not read is kept aside under "<key>.corrupt-<n>".
#include "engine/store/SettingsBackend.h"

namespace engine {

class BrowserSettingsBackend final : public SettingsBackend {
 public:
  explicit BrowserSettingsBackend(std::string key) : key_(std::move(key)) {}

  SettingsOpenResult Open(SettingsMap& values) override;
  bool Commit(bool clearAll, const SettingsKeySet& changed, const SettingsMap& values, std::string& error) override;
  bool Exists() const override;
  std::optional<std::filesystem::path> MoveAside(std::string_view tag, std::string& error) override;

 private:
  std::string key_;
  bool usable_ = false;  // storage answered when the store opened
};

}  // namespace engine
