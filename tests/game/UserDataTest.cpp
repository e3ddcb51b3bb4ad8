/*
 * Checks how the player's progress travels to and from the settings store, where it is one JSON
 * text under the key _data. Save writes the text and flushes it. Load has to return a usable
 * record whatever it finds: members that are missing or unreadable take the new-record value, and
 * whole numbers out of range are brought to the nearest limit. What it cannot read is copied aside
 * under _data.corrupt, _data.corrupt2 and so on, so that the next Save does not destroy it.
 * Restart stands between writing and reading where a value must come back from what was really
 * stored.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/core/UserData.h"
#include "tests/game/AppFixture.h"
#include "tests/game/CommaLocale.h"

using engine::Log;
using engine::LogLevel;
using testing_support::CommaLocale;

namespace {

class UserDataTest : public testing_support::AppFixture {
 protected:
  UserDataTest() : AppFixture("userdata") {}
};

// Every field except vibrate differs from a new record, so a value lost on the way shows up in a
// comparison. 63.4 has no exact float form, which also puts the number writing to the test.
UserData SomeProgress() {
  UserData record;
  record.sound = false;
  record.vibrate = true;
  record.BGM = false;
  record.tutorial = false;
  record.money = 2350;
  record.latestLevel = 17;
  record.unlockableInstrument = 4;
  record.bestTime = 63.4f;
  record.bestBoard = 5.0f;
  return record;
}

}  // namespace

TEST_F(UserDataTest, AFreshInstallStartsAsANewRecordAndStoresNothing) {
  const UserData record = UserData::Load(store());
  EXPECT_TRUE(record.sound);
  EXPECT_TRUE(record.vibrate);
  EXPECT_TRUE(record.BGM);
  EXPECT_TRUE(record.tutorial);
  EXPECT_EQ(record.money, 100);
  EXPECT_EQ(record.latestLevel, 1);
  EXPECT_EQ(record.unlockableInstrument, 1);
  EXPECT_EQ(record.bestTime, 0.0f);
  EXPECT_EQ(record.bestBoard, 0.0f);
  // Loading must not write the defaults back: the key appears only with the first Save, and a
  // missing key counts as a fresh install, not as an error.
  EXPECT_FALSE(store().HasKey(UserData::KEY));
  EXPECT_FALSE(store().HasPendingWrites());
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "UserData"));
}

TEST_F(UserDataTest, SaveWritesOneJsonObjectWithTheMembersInFieldOrderAndFlushes) {
  SomeProgress().Save(store());
  // Comparing the whole text pins the member names, their order and the number forms. The float
  // nearest 63.4 is about 63.4000015, yet it must be written as 63.4, and a whole float keeps its
  // point, as in 5.0.
  EXPECT_EQ(store().GetString("_data"),
            R"({"sound":false,"vibrate":true,"BGM":false,"tutorial":false,"money":2350,)"
            R"("latestLevel":17,"unlockableInstrument":4,"bestTime":63.4,"bestBoard":5.0})");
  EXPECT_FALSE(store().HasPendingWrites()) << "Save flushes the store itself";
}

TEST_F(UserDataTest, TheRecordSurvivesARestart) {
  SomeProgress().Save(store());
  Restart();
  EXPECT_EQ(UserData::Load(store()), SomeProgress());
}

TEST_F(UserDataTest, MembersMissingFromTheTextKeepTheNewRecordValues) {
  // Only bestBoard is missing here. Each value present differs from its default, so reading one
  // member too few would be noticed.
  store().SetString("_data",
                    R"({"sound":false,"vibrate":false,"BGM":false,"tutorial":false,"money":7,)"
                    R"("latestLevel":9,"unlockableInstrument":3,"bestTime":12.5})");
  const UserData record = UserData::Load(store());
  EXPECT_EQ(record.bestBoard, 0.0f);
  EXPECT_FALSE(record.sound);
  EXPECT_FALSE(record.vibrate);
  EXPECT_FALSE(record.BGM);
  EXPECT_FALSE(record.tutorial);
  EXPECT_EQ(record.money, 7);
  EXPECT_EQ(record.latestLevel, 9);
  EXPECT_EQ(record.unlockableInstrument, 3);
  EXPECT_EQ(record.bestTime, 12.5f);

  store().SetString("_data", R"({"latestLevel":4})");
  // A new record with a single field changed: one member in the text must not disturb the other
  // eight.
  UserData expected;
  expected.latestLevel = 4;
  EXPECT_EQ(UserData::Load(store()), expected);
  EXPECT_FALSE(store().HasKey(UserData::CORRUPT_KEY)) << "a missing member is not damage";
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "UserData"));
}

TEST_F(UserDataTest, BothFloatsReadBackAsTheSame32BitValue) {
  // Picked for the edges of the format: decimals without an exact float, 16777215 (2 to the 24th,
  // less 1), negative zero, the smallest normal and subnormal values, both extremes, and the first
  // float above 1.
  const std::vector<float> values = {
      0.1f, 63.4f, 1.0f / 3.0f, 123456.789f, 16777215.0f, 7.0385307e-26f, -0.0f,
      std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
      std::nextafter(1.0f, 2.0f)};
  for (const float value : values) {
    SCOPED_TRACE(testing::Message() << "value " << value);
    UserData record;
    record.bestTime = value;
    // The neighbouring float towards zero, one step away from bestTime. A text with too few digits
    // would make the two read back alike. For negative zero this gives positive zero, so the pair
    // differs in sign only.
    record.bestBoard = std::nextafter(value, 0.0f);
    record.Save(store());
    Restart();
    const UserData loaded = UserData::Load(store());
    // The bits are compared because == treats 0.0 and -0.0 as equal and would miss a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(loaded.bestTime), std::bit_cast<std::uint32_t>(value));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(loaded.bestBoard),
              std::bit_cast<std::uint32_t>(record.bestBoard));
  }
  UserData tenth;
  tenth.bestTime = 0.1f;
  // Widened to double, 0.1f would print as 0.10000000149011612. The comma in the searched text
  // marks the end of the number, so extra digits make the search fail.
  EXPECT_NE(tenth.ToJson().find(R"("bestTime":0.1,)"), std::string::npos)
      << "floats are written in their own shortest form: " << tenth.ToJson();
}

TEST_F(UserDataTest, ARecordSavedUnderOneLocaleReadsBackUnderAnother) {
  {
    // The locale is tied to this block: it covers the Save and is gone before the restart and the
    // Load below.
    CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
    SomeProgress().Save(store());
    // A writer that follows the locale would give 63,4, and in JSON that comma ends the number.
    EXPECT_NE(store().GetString("_data").find("\"bestTime\":63.4,"), std::string::npos)
        << store().GetString("_data");
  }
  Restart();
  EXPECT_EQ(UserData::Load(store()), SomeProgress()) << "written with a comma locale, read in C";

  UserData other = SomeProgress();
  other.bestTime = 0.25f;
  other.Save(store());
  // Now the other direction: the locale changes only after the Save. A reader that follows it
  // would stop at the point and take 0.25 as 0.
  CommaLocale comma;
  EXPECT_EQ(UserData::Load(store()), other) << "written in C, read with a comma locale";
}

TEST_F(UserDataTest, TextThatIsNotARecordStartsNewAndIsKeptAside) {
  // Three kinds of damage: text that breaks off or is no JSON, valid JSON that is not an object
  // (array, number, null, string), and a complete object with a stray brace behind it, which must
  // not be accepted for its readable start.
  const std::vector<std::string> texts = {"{", "not json", R"({"money":5,)", "[1,2,3]", "42",
                                          "null", R"("money")", "{\"money\":5}}"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    Log::ClearHistory();
    // Clears the copy kept for the previous text as well; otherwise this one would land under
    // _data.corrupt2 and the check below would look in the wrong place.
    store().DeleteAll();
    store().SetString("_data", text);
    EXPECT_EQ(UserData::Load(store()), UserData());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "UserData"));
    EXPECT_EQ(store().GetString("_data.corrupt"), text);
  }
}

TEST_F(UserDataTest, MembersOfTheWrongTypeStartNewWhileTheOthersKeepTheirValues) {
  struct Case {
    std::string member;  // written in place of the stored one
    std::string text;
  };
  // Besides plain type mismatches, these are numbers that the field cannot hold: 1.5 is not whole,
  // 3000000000 exceeds the 32-bit limit of 2147483647, and 1e300 is too large for a float. Such
  // values fall back to the default and are not brought to a limit.
  const std::vector<Case> cases = {
      {"sound", "1"},
      {"tutorial", R"("false")"},
      {"money", R"("lots")"},
      {"money", "1.5"},
      {"money", "3000000000"},
      {"money", "-3000000000"},
      {"latestLevel", "null"},
      {"unlockableInstrument", "[2]"},
      {"bestTime", R"("fast")"},
      {"bestTime", "true"},
      {"bestBoard", "1e300"},
      {"bestBoard", "{}"},
  };
  const std::vector<std::string> order = {"sound",       "vibrate",  "BGM",
                                          "tutorial",    "money",    "latestLevel",
                                          "unlockableInstrument", "bestTime", "bestBoard"};
  // Matches order index by index. vibrate is false here, unlike in SomeProgress, so that no stored
  // value equals its default. The 5 without a point must still load into the float bestBoard.
  const std::vector<std::string> stored = {"false", "false", "false", "false", "2350",
                                           "17",    "4",     "63.4",  "5"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member + ": " + c.text);
    std::string text = "{";
    for (std::size_t i = 0; i < order.size(); ++i) {
      // Joins the members with commas and swaps in the bad value for the one under test. For money
      // with 1.5 the text holds "tutorial":false,"money":1.5,"latestLevel":17.
      text += (i ? ",\"" : "\"") + order[i] + "\":" + (order[i] == c.member ? c.text : stored[i]);
    }
    text += "}";
    Log::ClearHistory();
    store().DeleteAll();
    store().SetString("_data", text);

    UserData expected = SomeProgress();
    expected.vibrate = false;
    const UserData fresh;
    // Only the damaged member goes back to its default; the eight others must keep what was
    // stored.
    if (c.member == "sound") expected.sound = fresh.sound;
    if (c.member == "tutorial") expected.tutorial = fresh.tutorial;
    if (c.member == "money") expected.money = fresh.money;
    if (c.member == "latestLevel") expected.latestLevel = fresh.latestLevel;
    if (c.member == "unlockableInstrument") expected.unlockableInstrument = fresh.unlockableInstrument;
    if (c.member == "bestTime") expected.bestTime = fresh.bestTime;
    if (c.member == "bestBoard") expected.bestBoard = fresh.bestBoard;

    EXPECT_EQ(UserData::Load(store()), expected);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "UserData"));
    // The entire text is kept, readable members included, not just the value that failed.
    EXPECT_EQ(store().GetString("_data.corrupt"), text);
  }
}

TEST_F(UserDataTest, KeptTextNeverReplacesEarlierKeptTextAndSurvivesARestart) {
  // The first place is already taken, so the new damage has to move on to _data.corrupt2.
  store().SetString("_data.corrupt", "kept by an earlier start");
  store().SetString("_data", "first damage");
  EXPECT_EQ(UserData::Load(store()), UserData());
  // No Save comes before this restart, so the copy survives only if Load itself gets it stored for
  // good.
  Restart();
  EXPECT_EQ(store().GetString("_data.corrupt"), "kept by an earlier start");
  EXPECT_EQ(store().GetString("_data.corrupt2"), "first damage") << "kept even before any save";

  // Starting again on the same damage adds no second copy of it.
  UserData::Load(store());
  EXPECT_FALSE(store().HasKey("_data.corrupt3"));

  // Differs from both kept texts, so it is not taken for a repeat and gets the next free number.
  store().SetString("_data", "second damage");
  UserData::Load(store());
  EXPECT_EQ(store().GetString("_data.corrupt"), "kept by an earlier start");
  EXPECT_EQ(store().GetString("_data.corrupt2"), "first damage");
  EXPECT_EQ(store().GetString("_data.corrupt3"), "second damage");

  // The next save replaces the damaged record and leaves the kept texts alone.
  SomeProgress().Save(store());
  Restart();
  EXPECT_EQ(UserData::Load(store()), SomeProgress());
  EXPECT_EQ(store().GetString("_data.corrupt3"), "second damage");
}

TEST_F(UserDataTest, NumbersOutsideTheirRangeAreBroughtInWithAWarningAndTheRestKept) {
  struct Case {
    std::string member;
    std::string stored;
    std::int32_t used;
  };
  // All of these fit in 32 bits, so they are readable numbers that merely lie outside the game's
  // limits. Each goes to the nearer limit, so money of -250 becomes 0 and not the 100 of a new
  // record.
  const std::vector<Case> cases = {
      {"latestLevel", "2147483647", UserData::MAX_LEVEL},  // a win on top would overflow
      {"latestLevel", "0", 1},
      {"latestLevel", "-40", 1},
      {"money", "-250", 0},
      {"money", "2147483647", UserData::MAX_MONEY},  // a payout on top would overflow
      {"unlockableInstrument", "0", 1},
      {"unlockableInstrument", "-2147483648", 1},
      {"unlockableInstrument", "2147483647", UserData::MAX_INSTRUMENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member + " " + c.stored);
    UserData expected = SomeProgress();
    std::string text = expected.ToJson();
    const std::string written = "\"" + c.member + "\":";
    // Points at the first character of the value; the text up to the next comma is then replaced,
    // turning "money":2350, into "money":-250, for example. This relies on another member
    // following, so it would not work for bestBoard, which comes last.
    const std::size_t at = text.find(written) + written.size();
    text.replace(at, text.find(',', at) - at, c.stored);
    Log::ClearHistory();
    store().DeleteAll();
    store().SetString("_data", text);

    if (c.member == "latestLevel") expected.latestLevel = c.used;
    if (c.member == "money") expected.money = c.used;
    if (c.member == "unlockableInstrument") expected.unlockableInstrument = c.used;
    EXPECT_EQ(UserData::Load(store()), expected);
    // The warning has to name the number as it was stored, not the one used in its place.
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "UserData: " + c.member + " " + c.stored + " is outside"));
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "UserData")) << "a number out of range is not damage";
    EXPECT_FALSE(store().HasKey(UserData::CORRUPT_KEY));
  }
  // Numbers in range load without a word, the unlock counter past the last instrument too:
  // the game counts it on every fifth level.
  UserData pastTheTable = SomeProgress();
  // The two values fit together: nine full fives lie below level 46, which takes the counter from
  // 1 to 10.
  pastTheTable.latestLevel = 46;
  pastTheTable.unlockableInstrument = 10;
  Log::ClearHistory();
  pastTheTable.Save(store());
  EXPECT_EQ(UserData::Load(store()), pastTheTable);
  EXPECT_FALSE(Log::Contains(LogLevel::Warning, "UserData"));
}

TEST_F(UserDataTest, ARecordThatIsNotATextIsKeptAsideNotOverwritten) {
  // The store keeps typed values, so the key can exist without holding a text. Load must not
  // mistake that for a fresh install, or the next Save would wipe the number without a trace.
  store().SetInt("_data", 12345);
  EXPECT_EQ(UserData::Load(store()), UserData());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "UserData: the saved player record is not a text"));
  EXPECT_EQ(store().GetInt("_data.corrupt", 0), 12345) << "kept with its own type";

  // The first save replaces the record; the kept number stays, and a restart adds no copy.
  SomeProgress().Save(store());
  Restart();
  EXPECT_EQ(UserData::Load(store()), SomeProgress());
  EXPECT_EQ(store().GetInt("_data.corrupt", 0), 12345);

  // A value of another type under the same key: it needs a place of its own beside the kept
  // integer and must stay a float there.
  store().SetFloat("_data", 2.5f);
  UserData::Load(store());
  EXPECT_EQ(store().GetInt("_data.corrupt", 0), 12345);
  EXPECT_EQ(store().GetFloat("_data.corrupt2", 0), 2.5f);
  UserData::Load(store());
  EXPECT_FALSE(store().HasKey("_data.corrupt3")) << "the same value is kept once";
}

TEST_F(UserDataTest, ARecordNestedTooDeeplyIsKeptAsideLikeAnyUnreadableText) {
  // One hundred thousand open brackets: a reader that calls itself once per level could run out of
  // stack here. The brackets are also left unclosed, so the text counts as unreadable and is kept
  // in full.
  const std::string deep = "{\"money\":" + std::string(100000, '[');
  store().SetString("_data", deep);
  EXPECT_EQ(UserData::Load(store()), UserData());
  EXPECT_EQ(store().GetString("_data.corrupt"), deep);
}
