#pragma once
// The game's persistent settings and progress: a small key-value store kept in a SQLite file
// (in the page: one browser-storage entry, SettingsBackend.h).
// Every value lives in memory; writes are collected there and reach the file together when
// Flush runs (the application flushes at the end of each frame that wrote, and at quit), so
// a frame's changes are saved all together or not at all. Not thread-safe: use it from the
// main loop.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/SettingsBackend.h"

namespace engine {

class SettingsStore {
 public:
  // Opens or creates the file, creating missing parent folders. Never throws. A file that
  // cannot be opened or read (not SQLite, damaged, unknown layout) is moved aside to a new
  // name beside it ("settings.db.corrupt-1", "-2", ...), an error naming both paths is logged
  // and a fresh file is used. A file that reads but that SQLite will not write (a header asking
  // for a newer file format) is moved aside the same way, and what it held is carried over to
  // the fresh file. If even that fails, the store still works in memory, and every Flush fails
  // with an error.
  explicit SettingsStore(std::filesystem::path file);
  ~SettingsStore();  // flushes pending writes
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // A key holds one value of one type; setting it again with another type replaces both.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // The default is returned when the key is absent or holds another type.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;
  // The value under `key` with its type, for code that must keep whatever is there (a value
  // of an unexpected type kept aside); nullopt when absent.
  std::optional<SettingsValue> GetValue(std::string_view key) const;
  void SetValue(std::string_view key, SettingsValue value);

  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits every pending write and delete in one SQLite transaction. Returns true on success,
  // and at once when nothing is pending. On failure logs an error, rolls back and keeps the
  // writes pending for the next try.
  bool Flush();
  bool HasPendingWrites() const;
  const std::filesystem::path& File() const;

  // The running application's store (set by Application), for code without one at hand.
  // Null while no application runs.
  static SettingsStore* Main();
  static void SetMain(SettingsStore* store);

 private:
  void Open();
  void Put(std::string_view key, SettingsValue value);

  std::filesystem::path file_;
  std::unique_ptr<SettingsBackend> backend_;
  SettingsMap values_;        // what the game sees, pending changes included
  SettingsKeySet changed_;    // keys set or deleted since the last successful flush
  bool clearAll_ = false;     // DeleteAll ran since the last successful flush
};

}  // namespace engine
