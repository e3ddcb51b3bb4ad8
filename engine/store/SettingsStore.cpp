/*
 * Serves reads and writes from a map in memory and tracks how it differs from the file.
 * Construction picks a backend, loads the whole map and may move an unusable file aside to start
 * another. Setters go through Put, which updates values_ and notes the key in changed_; a deletion
 * notes the key too but drops its value, which is how Commit tells a delete from a write. Flush
 * hands that record to the backend and forgets it only once the commit succeeds.
 */
#include "engine/store/SettingsStore.h"

#include <bit>
#include <cstdint>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/BitCast.h"

namespace engine {
namespace {
// Not owned: whoever registers a store must clear this before the store is destroyed, or Main
// would return a dangling pointer.
SettingsStore* mainSettingsStore = nullptr;

std::string QuotedPath(const std::filesystem::path& path) {
  std::string text = "\"";
  text += path.string();
  text += '"';
  return text;
}

// Floats compare by bit pattern: -0 must replace +0, and a NaN equals its own copy.
bool SameValue(const SettingsValue& a, const SettingsValue& b) {
  // The type counts too: int 1 and float 1.0 differ, and the std::get on b below relies on this
  // check.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a))
    return BitCast<std::uint32_t>(*fa) == BitCast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

// Null means either an absent key or a value of another type; nothing is converted between int and
// float. The pointer looks into the map, so the getters copy the value out at once.
template <typename T>
const T* Find(const SettingsMap& values, std::string_view key) {
  const auto found = values.find(key);
  return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

}  // namespace

// file_ is declared before backend_, so it already holds the path when ForFile reads it.
SettingsStore::SettingsStore(std::filesystem::path file)
    : file_(std::move(file)), backend_(SettingsBackend::ForFile(file_)) {
  Open();
}

SettingsStore::~SettingsStore() {
  if (HasPendingWrites()) Flush();
}

void SettingsStore::Open() {
  using Outcome = SettingsOpenOutcome;
  // A bare name such as "settings.db" has no parent folder to create. A failure here is only
  // logged, because the open below decides whether the file is usable.
  if (file_.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) {
      Log::Error("Cannot create the folder for settings file " + QuotedPath(file_) + ": " +
                 ec.message());
    }
  }

  const auto first = backend_->Open(values_);
  if (first.outcome == Outcome::Ready) return;
  const bool fileThere = backend_->Exists();
  if (first.outcome == Outcome::Busy || !fileThere) {
    // Nothing to move aside (or the file may be healthy and only locked): never touch it.
    Log::Error("Cannot use settings file " + QuotedPath(file_) + " (" + first.reason +
               "); settings will not be saved this session.");
    return;
  }

  // A file that reads but takes no write keeps its settings: they move to the fresh file.
  const bool carryOver = first.outcome == Outcome::ReadOnly;
  const char* problem = carryOver ? " cannot be written (" : " cannot be read (";
  std::string moveError;
  const auto aside = backend_->MoveAside("corrupt", moveError);
  if (!aside) {
    Log::Error("Settings file " + QuotedPath(file_) + problem + first.reason + ") and cannot be moved aside (" +
               moveError + "); settings will not be saved this session.");
    return;
  }
  Log::Error("Settings file " + QuotedPath(file_) + problem + first.reason + "); moved it to " + QuotedPath(*aside) +
             (carryOver ? " and carried its settings over to a fresh file." : " and started with fresh settings."));

  // The values already read must leave values_ before the second Open fills it from the fresh
  // file.
  SettingsMap carried = carryOver ? std::move(values_) : SettingsMap{};
  const auto fresh = backend_->Open(values_);
  if (fresh.outcome != Outcome::Ready) {
    Log::Error("Cannot create a fresh settings file " + QuotedPath(file_) + " (" + fresh.reason +
               "); settings will not be saved this session.");
  }
  // Put marks each carried key as changed, so the flush writes them all to the new file. If that
  // file did not open, they still serve reads from memory and stay pending.
  for (auto& [key, value] : carried) Put(key, std::move(value));
  if (!carried.empty() && fresh.outcome == Outcome::Ready) Flush();
}

void SettingsStore::Put(std::string_view key, SettingsValue value) {
  const auto found = values_.find(key);
  if (found != values_.end()) {
    // Rewriting what is already there would only make the next flush do needless work.
    if (SameValue(found->second, value)) return;
    found->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  // A key set three times before a flush is listed once, and Commit takes its latest value from
  // values_.
  changed_.emplace(key);
}

void SettingsStore::SetInt(std::string_view key, int value) { Put(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const int* found = Find<int>(values_, key);
  return found != nullptr ? *found : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* found = Find<float>(values_, key);
  return found != nullptr ? *found : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* found = Find<std::string>(values_, key);
  return found != nullptr ? *found : std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

std::optional<SettingsValue> SettingsStore::GetValue(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void SettingsStore::SetValue(std::string_view key, SettingsValue value) { Put(key, std::move(value)); }

void SettingsStore::DeleteKey(std::string_view key) {
  const auto found = values_.find(key);
  // An absent key is either not in the file or already pending deletion.
  if (found == values_.end()) return;
  values_.erase(found);
  changed_.emplace(key);
}

void SettingsStore::DeleteAll() {
  values_.clear();
  // Earlier single-key changes no longer matter once every row goes. A later SetInt("coins", 5)
  // lists just coins, and Commit clears the rows before writing it.
  changed_.clear();
  clearAll_ = true;
}

bool SettingsStore::Flush() {
  if (!HasPendingWrites()) return true;
  std::string error;
  if (!backend_->Commit(clearAll_, changed_, values_, error)) {
    Log::Error("Cannot save settings to " + QuotedPath(file_) + ": " + error);
    return false;
  }
  changed_.clear();
  clearAll_ = false;
  return true;
}

bool SettingsStore::HasPendingWrites() const { return clearAll_ || !changed_.empty(); }

const std::filesystem::path& SettingsStore::File() const { return file_; }

SettingsStore* SettingsStore::Main() { return mainSettingsStore; }
void SettingsStore::SetMain(SettingsStore* store) { mainSettingsStore = store; }

}  // namespace engine
