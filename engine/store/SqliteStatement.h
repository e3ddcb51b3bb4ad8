#pragma once
// One prepared SQLite statement, finalized when it goes out of scope. Values always travel
// through bound parameters, so keys and text from game code never become part of the SQL.
#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStatement {
 public:
  SqliteStatement() = default;
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Compiles `sql` for `db`. Returns the SQLite result code; `out` holds the statement on success.
  static int Prepare(sqlite3* db, std::string_view sql, SqliteStatement& out);

  bool Valid() const { return statement_ != nullptr; }

  // Parameter indexes start at 1, as in SQLite.
  void BindInt64(int index, std::int64_t value);
  void BindText(int index, std::string_view text);

  // Advances to the next row: SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();

  // Runs a statement that returns no rows, then resets it and clears its parameters so it
  // holds no lock and keeps no reference to the caller's text. SQLITE_OK or an error code.
  int Run();

  // Readies the statement for another run with new parameters.
  void Reset();

  // Columns of the current row, counted from 0.
  int ColumnType(int column) const;
  std::int64_t ColumnInt64(int column) const;
  std::string_view ColumnText(int column) const;  // valid until the next Step or Reset

 private:
  void Finalize();

  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace engine
