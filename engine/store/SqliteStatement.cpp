#include "engine/store/SqliteStatement.h"

#include <sqlite3.h>

#include <climits>
#include <utility>

namespace engine {

SqliteStatement::~SqliteStatement() { Finalize(); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    Finalize();
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

int SqliteStatement::Prepare(sqlite3* db, std::string_view sql, SqliteStatement& out) {
  out.Finalize();
  if (sql.size() > INT_MAX) return SQLITE_TOOBIG;
  return sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &out.statement_,
                            nullptr);
}

void SqliteStatement::BindInt64(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_, index, static_cast<sqlite3_int64>(value));
}

void SqliteStatement::BindText(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may change or die
  // before the statement runs. An empty view may carry a null pointer, which SQLite would
  // bind as NULL rather than as empty text, hence the literal.
  const char* data = text.empty() ? "" : text.data();
  sqlite3_bind_text64(statement_, index, data, static_cast<sqlite3_uint64>(text.size()),
                      SQLITE_TRANSIENT, SQLITE_UTF8);
}

int SqliteStatement::Step() { return sqlite3_step(statement_); }

int SqliteStatement::Run() {
  const int rc = sqlite3_step(statement_);
  Reset();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void SqliteStatement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

int SqliteStatement::ColumnType(int column) const {
  return sqlite3_column_type(statement_, column);
}

std::int64_t SqliteStatement::ColumnInt64(int column) const {
  return static_cast<std::int64_t>(sqlite3_column_int64(statement_, column));
}

std::string_view SqliteStatement::ColumnText(int column) const {
  // The text pointer must be fetched before its length, as SQLite documents.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  const int bytes = sqlite3_column_bytes(statement_, column);
  if (text == nullptr) return {};
  return {text, static_cast<std::size_t>(bytes)};
}

void SqliteStatement::Finalize() {
  if (statement_ != nullptr) sqlite3_finalize(statement_);
  statement_ = nullptr;
}

}  // namespace engine
