#pragma once
// The SQLite side of the settings store: opens and checks the file, loads every row, and
// writes a batch of changes as one transaction. It keeps no values itself.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>

#include "engine/store/SettingsBackend.h"
#include "engine/store/SqliteStatement.h"

struct sqlite3;

namespace engine {

class SettingsDatabase {
 public:
  using OpenOutcome = SettingsOpenOutcome;
  using OpenResult = SettingsOpenResult;

  SettingsDatabase() = default;
  ~SettingsDatabase();
  SettingsDatabase(const SettingsDatabase&) = delete;
  SettingsDatabase& operator=(const SettingsDatabase&) = delete;

  // Opens or creates `file` and fills `values` with everything in it. When the result is not
  // Ready the connection is closed again and the file is left exactly as it was found, so it
  // can be moved aside whole; `values` is empty then, except after ReadOnly, which leaves the
  // values it read.
  OpenResult Open(const std::filesystem::path& file, SettingsMap& values);
  bool IsOpen() const { return db_ != nullptr; }
  void Close();

  // In one transaction: deletes every row when `clearAll`, then writes each key of `changed`
  // with its value from `values`, or deletes it when `values` no longer has it. On failure
  // the transaction is rolled back, `error` says why and false is returned.
  bool Commit(bool clearAll, const SettingsKeySet& changed, const SettingsMap& values,
              std::string& error);

 private:
  OpenResult OpenChecked(const std::filesystem::path& file, SettingsMap& values);
  OpenResult Failure(int rc, std::string_view what) const;
  OpenResult CheckIntegrity();
  OpenResult CreateOrCheckSchema();
  OpenResult CheckSchema();
  OpenResult Load(SettingsMap& values);
  OpenResult ChooseJournal();
  OpenResult PrepareWrites();
  int WriteChanges(bool clearAll, const SettingsKeySet& changed, const SettingsMap& values);

  sqlite3* db_ = nullptr;
  SqliteStatement begin_;
  SqliteStatement commit_;
  SqliteStatement rollback_;
  SqliteStatement put_;
  SqliteStatement erase_;
  SqliteStatement eraseAll_;
};

}  // namespace engine
