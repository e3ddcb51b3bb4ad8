/*
 * Keeps a settings store in the page's local storage as one encoded text, read whole and written
 * whole. Open must decode a value, or find none stored, before Commit will write; usable_ carries
 * that verdict from one to the other. A text that will not decode can be copied to a numbered key
 * by MoveAside, which then clears the original key for a new start.
 */
#include "engine/store/web/BrowserSettingsBackend.h"

#include "engine/store/SettingsText.h"
#include "engine/store/web/BrowserStorage.h"

namespace engine {

std::unique_ptr<SettingsBackend> SettingsBackend::ForFile(const std::filesystem::path& file) {
  return std::make_unique<BrowserSettingsBackend>(file.string());
}

SettingsOpenResult BrowserSettingsBackend::Open(SettingsMap& values) {
  values.clear();
  std::string text;
  std::string error;
  switch (browser_storage::Get(key_, &text, &error)) {
    case browser_storage::Status::Unavailable:
      usable_ = false;
      return {SettingsOpenOutcome::Busy, "the browser's storage cannot be used: " + error};
    case browser_storage::Status::Missing:
      usable_ = true;
      return {};  // a first run: the first flush writes the value
    case browser_storage::Status::Ok:
      break;
  }
  std::optional<SettingsMap> read = SettingsText::Decode(text, &error);
  // values stays empty and usable_ is not raised here, so on a fresh backend Commit refuses to
  // overwrite the unread text until a later Open succeeds.
  if (!read) return {SettingsOpenOutcome::Unreadable, error};
  values = std::move(*read);
  usable_ = true;
  return {};
}

bool BrowserSettingsBackend::Commit(bool, const SettingsKeySet&, const SettingsMap& values, std::string& error) {
  // The store hands over all its values, pending changes included: the one value holds them all.
  if (!usable_) {
    error = "the browser's storage cannot be used";
    return false;
  }
  return browser_storage::Set(key_, SettingsText::Encode(values), &error);
}

bool BrowserSettingsBackend::Exists() const { return browser_storage::Has(key_); }

std::optional<std::filesystem::path> BrowserSettingsBackend::MoveAside(std::string_view tag, std::string& error) {
  std::string text;
  if (browser_storage::Get(key_, &text, &error) != browser_storage::Status::Ok) {
    // Get gives a reason only when storage is unavailable; a missing value needs its own.
    if (error.empty()) error = "nothing is stored under " + key_;
    return std::nullopt;
  }
  for (int n = 1; n < 1000; ++n) {
    // With key "a.db" and tag "corrupt" the first name tried is "a.db.corrupt-1"; taken names are
    // skipped so earlier copies survive.
    const std::string aside = key_ + "." + std::string(tag) + "-" + std::to_string(n);
    if (browser_storage::Has(aside)) continue;
    // Copied first, removed after: a tab closed between the two keeps both, never neither.
    if (!browser_storage::Set(aside, text, &error)) return std::nullopt;
    browser_storage::Remove(key_);
    return aside;
  }
  error = "every name for it up to " + key_ + "." + std::string(tag) + "-999 is taken";
  return std::nullopt;
}

}  // namespace engine
