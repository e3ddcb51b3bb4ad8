// The settings store opening a mangled file: the input is the whole database file. Whatever it
// holds, opening never crashes and never loses it: either the store opens it, and then every
// key it holds takes a new value that survives a restart, or it moves the file aside byte for
// byte and starts afresh. Either way the store then takes writes that a restart reads back.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/store/SettingsStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
  static const fuzz::ScratchFolder folder("store");
  return folder.path();
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The keys in the file as SQLite itself lists them, behind the store's back.
std::vector<std::string> KeysInFile(const fs::path& file) {
  std::vector<std::string> keys;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key FROM settings", -1, &rows, nullptr) == SQLITE_OK) {
      while (sqlite3_step(rows) == SQLITE_ROW) {
        // The pointer first, then its length (a key may hold a zero byte).
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        const int bytes = sqlite3_column_bytes(rows, 0);
        if (key) keys.emplace_back(key, static_cast<std::size_t>(bytes));
      }
    }
    sqlite3_finalize(rows);
  }
  sqlite3_close(db);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::ForgetTheLogAtTheEnd forget;
  const fs::path& folder = Folder();
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored)) fs::remove_all(entry.path(), ignored);
  const fs::path file = folder / "settings.db";
  const fs::path aside = folder / "settings.db.corrupt-1";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  std::vector<std::string> keys;
  {
    engine::SettingsStore store(file);
    if (fs::exists(aside)) {
      fuzz::Require(ReadBytes(aside) == std::string(fuzz::Text(data, size)), "a file moved aside is kept whole");
    } else {
      // Opened as it was: every key it holds is the store's, and each takes a new value.
      store.Flush();
      keys = KeysInFile(file);
      for (const std::string& key : keys) {
        fuzz::Require(store.HasKey(key), "every key in an opened file is loaded");
        store.SetString(key, "rewritten " + key);
      }
    }
    store.SetInt("fuzz.written", 1);
    fuzz::Require(store.Flush(), "the store takes writes");
  }
  engine::SettingsStore again(file);
  fuzz::Require(!fs::exists(folder / "settings.db.corrupt-2"), "a file the store wrote opens again");
  fuzz::Require(again.GetInt("fuzz.written") == 1, "a write survives a restart");
  for (const std::string& key : keys) {
    fuzz::Require(again.GetString(key) == "rewritten " + key, "a write to a key of the opened file survives");
  }
  return 0;
}
