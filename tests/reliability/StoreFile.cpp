#include "tests/reliability/StoreFile.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>

namespace reliability {
namespace {

std::string Text(sqlite3_stmt* row, int column) {
  const unsigned char* text = sqlite3_column_text(row, column);
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text),
                                       static_cast<std::size_t>(sqlite3_column_bytes(row, column)))
                         : std::string();
}

// Runs `sql` and collects the first column of every row as text; false with `error` set on failure.
bool Column(sqlite3* db, const char* sql, std::vector<std::string>& out, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) out.push_back(Text(statement, 0));
  }
  if (rc != SQLITE_DONE) error = std::string(sql) + ": " + sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE;
}

void ReadRows(sqlite3* db, StoreFile& store) {
  sqlite3_stmt* rows = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &rows, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(rows);
  for (; rc == SQLITE_ROW; rc = sqlite3_step(rows)) {
    const std::string key = Text(rows, 0);
    const std::int64_t kind = sqlite3_column_int64(rows, 1);
    const int type = sqlite3_column_type(rows, 2);
    const std::int64_t number = sqlite3_column_int64(rows, 2);
    if (kind == 0 && type == SQLITE_INTEGER) {
      store.rows[key] = number;
    } else if (kind == 1 && type == SQLITE_INTEGER && number >= 0 && number <= UINT32_MAX) {
      store.rows[key] = std::bit_cast<float>(static_cast<std::uint32_t>(number));
    } else if (kind == 2 && type == SQLITE_TEXT) {
      store.rows[key] = Text(rows, 2);
    } else {
      store.problems.push_back("the row \"" + key + "\" has kind " + std::to_string(kind) +
                               " and a value of SQLite type " + std::to_string(type));
    }
  }
  if (rc != SQLITE_DONE) store.problems.push_back(std::string("reading the rows: ") + sqlite3_errmsg(db));
  sqlite3_finalize(rows);
}

}  // namespace

StoreFile StoreFile::Read(const std::filesystem::path& file) {
  StoreFile store;
  std::error_code ec;
  store.exists = std::filesystem::exists(file, ec);
  if (!store.exists) return store;

  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    store.problems.push_back(std::string("cannot open it: ") + (db ? sqlite3_errmsg(db) : "out of memory"));
    sqlite3_close_v2(db);
    return store;
  }
  // What a crash left in the -wal stays there for the game to recover on its next start.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::string error;
  std::vector<std::string> verdict;
  if (!Column(db, "PRAGMA integrity_check", verdict, error)) {
    store.problems.push_back(error);
  } else if (verdict != std::vector<std::string>{"ok"}) {
    for (const std::string& line : verdict) store.problems.push_back("integrity_check: " + line);
  } else if (std::vector<std::string> objects; !Column(db, "SELECT name FROM sqlite_master", objects, error)) {
    store.problems.push_back(error);
  } else if (!objects.empty()) {
    // A database without a single table is one the game had not set up yet (a cut while it
    // made the file); it starts afresh on it, as on a missing file.
    ReadRows(db, store);
  }
  sqlite3_close_v2(db);
  return store;
}

}  // namespace reliability
