// The player record reader on any stored text, with a save-and-load round trip: whatever the
// store held, the record loads with its numbers in range, saving it and loading again gives the
// same record without a word in the log, and an unreadable text is kept aside untouched.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/core/UserData.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

engine::SettingsStore& Store() {
  static const fuzz::ScratchFolder folder("record");
  static engine::SettingsStore store(folder.path() / "settings.db");
  return store;
}

bool InRange(std::int32_t value, std::int32_t lowest, std::int32_t highest) {
  return value >= lowest && value <= highest;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::ForgetTheLogAtTheEnd forget;
  engine::SettingsStore& store = Store();
  const std::string text(fuzz::Text(data, size));
  store.DeleteAll();
  store.SetString(UserData::KEY, text);

  const UserData loaded = UserData::Load(store);
  fuzz::Require(InRange(loaded.latestLevel, UserData::MIN_LEVEL, UserData::MAX_LEVEL), "latestLevel in range");
  fuzz::Require(InRange(loaded.money, UserData::MIN_MONEY, UserData::MAX_MONEY), "money in range");
  fuzz::Require(InRange(loaded.unlockableInstrument, UserData::MIN_INSTRUMENT, UserData::MAX_INSTRUMENT),
                "unlockableInstrument in range");
  if (store.HasKey(UserData::CORRUPT_KEY)) {
    fuzz::Require(store.GetString(UserData::CORRUPT_KEY) == text, "an unreadable record is kept as it was");
  }

  loaded.Save(store);
  fuzz::Require(store.GetString(UserData::KEY) == loaded.ToJson(), "Save stores the record's own text");
  engine::Log::ClearHistory();
  const UserData again = UserData::Load(store);
  fuzz::Require(again == loaded, "a saved record loads back the same");
  fuzz::Require(again.ToJson() == loaded.ToJson(), "and writes the same text");
  fuzz::Require(engine::Log::History().empty(), "a record the game saved loads without a word");
  return 0;
}
