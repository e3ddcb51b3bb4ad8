#include "engine/store/SettingsDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace engine {
namespace {

// Bumped whenever the table's layout changes, so an older or newer file is recognised.
constexpr int kLayoutVersion = 1;

// Opening happens once at start-up and may wait a little for another copy of the game that
// is busy with the same file. A flush runs inside a frame; if it cannot get the file quickly
// it fails, keeps its writes pending and the next frame's flush tries again.
constexpr int kOpenBusyTimeoutMs = 2000;
constexpr int kFlushBusyTimeoutMs = 100;

std::string CreateTableSql() {
  return "BEGIN IMMEDIATE;"
         "CREATE TABLE IF NOT EXISTS settings ("
         "  key TEXT PRIMARY KEY NOT NULL,"
         "  kind INTEGER NOT NULL,"  // index of the alternative in SettingsValue
         "  value NOT NULL"          // no declared type: SQLite keeps integers and text as given
         ") WITHOUT ROWID;"
         "PRAGMA user_version = " +
         std::to_string(kLayoutVersion) + ";COMMIT;";
}

constexpr std::array<std::string_view, 3> kColumns = {"key", "kind", "value"};

bool IsTransient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT: return true;
    default: return false;
  }
}

// A float is written as its 32-bit pattern in an integer column: SQLite's REAL would turn a
// NaN into NULL, and the pattern reads back bit-exactly on every platform.
std::int64_t FloatBits(float value) {
  return static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(value));
}

// Reads the value column of the current row as the alternative `kind` names; false when the
// stored value does not fit that kind.
bool DecodeValue(const SqliteStatement& row, std::int64_t kind, SettingsValue& out) {
  const int type = row.ColumnType(2);
  switch (kind) {
    case 0: {
      if (type != SQLITE_INTEGER) return false;
      const std::int64_t number = row.ColumnInt64(2);
      if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return false;
      out = static_cast<int>(number);
      return true;
    }
    case 1: {
      if (type != SQLITE_INTEGER) return false;
      const std::int64_t bits = row.ColumnInt64(2);
      if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return false;
      out = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
      return true;
    }
    case 2: {
      if (type != SQLITE_TEXT) return false;
      out = std::string(row.ColumnText(2));
      return true;
    }
    default: return false;
  }
}

}  // namespace

SettingsDatabase::~SettingsDatabase() { Close(); }

void SettingsDatabase::Close() {
  begin_ = {};
  commit_ = {};
  rollback_ = {};
  put_ = {};
  erase_ = {};
  eraseAll_ = {};
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

SettingsDatabase::OpenResult SettingsDatabase::Open(const std::filesystem::path& file,
                                                    SettingsMap& values) {
  Close();
  values.clear();
  OpenResult result = OpenChecked(file, values);
  if (result.outcome != OpenOutcome::Ready) {
    Close();
    if (result.outcome != OpenOutcome::ReadOnly) values.clear();
  }
  return result;
}

SettingsDatabase::OpenResult SettingsDatabase::OpenChecked(const std::filesystem::path& file,
                                                           SettingsMap& values) {
  // SQLite takes UTF-8 file names on every platform.
  const std::u8string name = file.u8string();
  const int rc = sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Failure(rc, "cannot open it");

  // Until the file has passed every check it must stay byte-for-byte as found, so that a
  // rejected file can be moved aside intact. Closing normally would fold its -wal into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);

  OpenResult result = CheckIntegrity();
  if (result.outcome == OpenOutcome::Ready) result = CreateOrCheckSchema();
  if (result.outcome == OpenOutcome::Ready) result = Load(values);
  // Checked once the file has been read: SQLite decides from its header, read with the first
  // page, whether it will write to it. A file it only reads would fail every flush.
  if (result.outcome == OpenOutcome::Ready && sqlite3_db_readonly(db_, "main") == 1) {
    result = {OpenOutcome::ReadOnly, "it can be read but not written"};
  }
  if (result.outcome == OpenOutcome::Ready) result = ChooseJournal();
  if (result.outcome == OpenOutcome::Ready) result = PrepareWrites();
  if (result.outcome != OpenOutcome::Ready) return result;

  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_timeout(db_, kFlushBusyTimeoutMs);
  return {};
}

SettingsDatabase::OpenResult SettingsDatabase::Failure(int rc, std::string_view what) const {
  const char* message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  return {IsTransient(rc) ? OpenOutcome::Busy : OpenOutcome::Unreadable,
          std::string(what) + ": " + message};
}

SettingsDatabase::OpenResult SettingsDatabase::CheckIntegrity() {
  // The full check, not quick_check: only it finds keys out of order on a page, and a file
  // with such a fault silently loses every later write to the keys it misplaces. The store is
  // small, so the whole check costs little at start-up. A damaged file can list a problem for
  // every page; the first few are enough for the log.
  SqliteStatement check;
  int rc = SqliteStatement::Prepare(db_, "PRAGMA integrity_check(3)", check);
  if (rc != SQLITE_OK) return Failure(rc, "cannot read it");
  std::string verdict;
  while ((rc = check.Step()) == SQLITE_ROW) {
    if (!verdict.empty()) verdict += "; ";
    verdict += check.ColumnText(0);
  }
  if (rc != SQLITE_DONE) return Failure(rc, "cannot read it");
  if (verdict == "ok") return {};
  std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // keep the log entry on one line
  return {OpenOutcome::Unreadable, "it is damaged: " + verdict};
}

SettingsDatabase::OpenResult SettingsDatabase::CreateOrCheckSchema() {
  std::int64_t objects = 0;
  {
    SqliteStatement count;
    int rc = SqliteStatement::Prepare(db_, "SELECT count(*) FROM sqlite_master", count);
    if (rc == SQLITE_OK) rc = count.Step();
    if (rc != SQLITE_ROW) return Failure(rc, "cannot read its tables");
    objects = count.ColumnInt64(0);
  }
  if (objects == 0) {
    // A new (or empty) file. "IF NOT EXISTS" because another copy of the game may have set
    // it up between our look and our lock; the check below then judges what is there.
    const int rc = sqlite3_exec(db_, CreateTableSql().c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      OpenResult failure = Failure(rc, "cannot set it up");
      if (sqlite3_get_autocommit(db_) == 0)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return failure;
    }
  }
  return CheckSchema();
}

SettingsDatabase::OpenResult SettingsDatabase::CheckSchema() {
  {
    SqliteStatement table;
    int rc = SqliteStatement::Prepare(
        db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings'",
        table);
    if (rc == SQLITE_OK) rc = table.Step();
    if (rc != SQLITE_ROW) return Failure(rc, "cannot read its tables");
    if (table.ColumnInt64(0) != 1) return {OpenOutcome::Unreadable, "it has no settings table"};
  }
  {
    SqliteStatement version;
    int rc = SqliteStatement::Prepare(db_, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = version.Step();
    if (rc != SQLITE_ROW) return Failure(rc, "cannot read its layout version");
    const std::int64_t found = version.ColumnInt64(0);
    if (found != kLayoutVersion)
      return {OpenOutcome::Unreadable, "unknown layout version " + std::to_string(found)};
  }
  SqliteStatement columns;
  int rc = SqliteStatement::Prepare(db_, "PRAGMA table_info(settings)", columns);
  if (rc != SQLITE_OK) return Failure(rc, "cannot read the settings table's layout");
  std::size_t seen = 0;
  while ((rc = columns.Step()) == SQLITE_ROW) {
    // Rows are (cid, name, type, notnull, default, pk) in column order.
    const bool isKey = seen == 0;
    if (seen >= kColumns.size() || columns.ColumnText(1) != kColumns[seen] ||
        (columns.ColumnInt64(5) != 0) != isKey)
      return {OpenOutcome::Unreadable, "the settings table has an unknown layout"};
    ++seen;
  }
  if (rc != SQLITE_DONE) return Failure(rc, "cannot read the settings table's layout");
  if (seen != kColumns.size())
    return {OpenOutcome::Unreadable, "the settings table has an unknown layout"};
  return {};
}

SettingsDatabase::OpenResult SettingsDatabase::Load(SettingsMap& values) {
  SqliteStatement rows;
  int rc = SqliteStatement::Prepare(db_, "SELECT key, kind, value FROM settings", rows);
  if (rc != SQLITE_OK) return Failure(rc, "cannot read the settings");
  while ((rc = rows.Step()) == SQLITE_ROW) {
    if (rows.ColumnType(0) != SQLITE_TEXT || rows.ColumnType(1) != SQLITE_INTEGER)
      return {OpenOutcome::Unreadable, "a settings row is damaged"};
    std::string key(rows.ColumnText(0));
    SettingsValue value;
    if (!DecodeValue(rows, rows.ColumnInt64(1), value))
      return {OpenOutcome::Unreadable, "the value of \"" + key + "\" is damaged"};
    values.insert_or_assign(std::move(key), std::move(value));
  }
  if (rc != SQLITE_DONE) return Failure(rc, "cannot read the settings");
  return {};
}

SettingsDatabase::OpenResult SettingsDatabase::ChooseJournal() {
  // Write-ahead log with synchronous=FULL: a flush appends its pages and a commit record to the
  // -wal file and syncs it before the flush returns, and on the next open SQLite ignores any
  // transaction whose commit record is missing. So a process killed in the middle of a flush
  // leaves all of the old values or all of the new ones, and a power cut takes back at most
  // the flush under way: a level won or a skin bought stays once its flush returned. NORMAL
  // would skip that sync and leave every commit since the last checkpoint (at worst all of a
  // session's progress) to the operating system's cache, which a power cut empties. The sync
  // costs a flush a few milliseconds, and the game flushes only on frames that wrote.
  // Where the file system cannot do WAL (it needs shared memory), SQLite keeps its rollback
  // journal, which is atomic only with synchronous=FULL too.
  {
    SqliteStatement mode;
    int rc = SqliteStatement::Prepare(db_, "PRAGMA journal_mode = WAL", mode);
    if (rc == SQLITE_OK) rc = mode.Step();
    if (rc != SQLITE_ROW) return Failure(rc, "cannot choose its journal");
  }
  const int rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Failure(rc, "cannot choose its journal");
  return {};
}

SettingsDatabase::OpenResult SettingsDatabase::PrepareWrites() {
  const std::array<std::pair<SqliteStatement*, std::string_view>, 6> statements = {{
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&put_, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)"},
      {&erase_, "DELETE FROM settings WHERE key = ?1"},
      {&eraseAll_, "DELETE FROM settings"},
  }};
  for (const auto& [statement, sql] : statements) {
    const int rc = SqliteStatement::Prepare(db_, sql, *statement);
    if (rc != SQLITE_OK) return Failure(rc, "cannot prepare its writes");
  }
  return {};
}

bool SettingsDatabase::Commit(bool clearAll, const SettingsKeySet& changed,
                              const SettingsMap& values, std::string& error) {
  if (db_ == nullptr) {
    error = "the settings file is not open";
    return false;
  }
  // IMMEDIATE takes the write lock up front, so waiting for another writer happens here and
  // not halfway through the changes.
  int rc = begin_.Run();
  if (rc == SQLITE_OK) rc = WriteChanges(clearAll, changed, values);
  if (rc == SQLITE_OK) rc = commit_.Run();
  if (rc == SQLITE_OK) return true;

  error = sqlite3_errmsg(db_);
  if (sqlite3_get_autocommit(db_) == 0) rollback_.Run();
  return false;
}

int SettingsDatabase::WriteChanges(bool clearAll, const SettingsKeySet& changed,
                                   const SettingsMap& values) {
  if (clearAll) {
    if (const int rc = eraseAll_.Run(); rc != SQLITE_OK) return rc;
  }
  for (const std::string& key : changed) {
    const auto found = values.find(key);
    int rc = SQLITE_OK;
    if (found == values.end()) {
      erase_.BindText(1, key);
      rc = erase_.Run();
    } else {
      const SettingsValue& value = found->second;
      put_.BindText(1, key);
      put_.BindInt64(2, static_cast<std::int64_t>(value.index()));
      if (const int* number = std::get_if<int>(&value)) put_.BindInt64(3, *number);
      if (const float* real = std::get_if<float>(&value)) put_.BindInt64(3, FloatBits(*real));
      if (const std::string* text = std::get_if<std::string>(&value)) put_.BindText(3, *text);
      rc = put_.Run();
    }
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

}  // namespace engine
