#pragma once
// Where the settings store keeps its values between runs: a SQLite file on the desktop, the
// browser's storage in the page. The store keeps every value in memory; a backend loads them
// all when the store opens and commits a batch of changes all together or not at all.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The alternatives' order is the "kind" number written to the file; never reorder them.
using SettingsValue = std::variant<int, float, std::string>;
using SettingsMap = std::map<std::string, SettingsValue, std::less<>>;
using SettingsKeySet = std::set<std::string, std::less<>>;

enum class SettingsOpenOutcome {
  Ready,       // open, checked and loaded
  Unreadable,  // not a settings store (or broken); it should be moved aside
  Busy,        // healthy as far as we know, but locked or out of memory right now
  ReadOnly,    // read and loaded, but it will not take writes (a newer file format)
};
struct SettingsOpenResult {
  SettingsOpenOutcome outcome = SettingsOpenOutcome::Ready;
  std::string reason;  // why, when not Ready
};

class SettingsBackend {
 public:
  // The platform's backend for the store named `file` (the desktop's SQLite file; in the page
  // the browser-storage entry of that name).
  static std::unique_ptr<SettingsBackend> ForFile(const std::filesystem::path& file);

  virtual ~SettingsBackend() = default;

  // Opens or creates the store and fills `values` with everything in it. When the result is
  // not Ready the store is left exactly as it was found, so it can be moved aside whole;
  // `values` is empty then, except after ReadOnly, which leaves the values it read.
  virtual SettingsOpenResult Open(SettingsMap& values) = 0;
  // In one atomic write: deletes everything when `clearAll`, then writes each key of `changed`
  // with its value from `values`, or deletes it when `values` no longer has it. On failure
  // nothing changed, `error` says why and false is returned.
  virtual bool Commit(bool clearAll, const SettingsKeySet& changed, const SettingsMap& values,
                      std::string& error) = 0;
  // Something is stored under the store's name (a file, a browser-storage entry).
  virtual bool Exists() const = 0;
  // Moves what is stored to a fresh name beside it ("<name>.<tag>-<n>"), overwriting nothing;
  // the new name, or nothing with `error` saying why.
  virtual std::optional<std::filesystem::path> MoveAside(std::string_view tag, std::string& error) = 0;
};

}  // namespace engine
