/*
 * Pins the encoding that SettingsStoreExt lays over the plain settings store: booleans kept as the
 * ints 1 and 0, doubles kept as text. DoubleToString and StringToDouble are tested as a bare pair
 * first, then through SetDouble and GetDouble, with a Restart() between write and read where the
 * value has to persist. The last test swaps in a global locale with a decimal comma to show that
 * neither direction depends on it.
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
#include "game/core/SettingsStoreExt.h"
#include "tests/game/AppFixture.h"
#include "tests/game/CommaLocale.h"

using testing_support::CommaLocale;

namespace {

class SettingsStoreExtTest : public testing_support::AppFixture {
 protected:
  SettingsStoreExtTest() : AppFixture("storeext") {}
};

// Comparing bit patterns tells -0.0 from 0.0, which == treats as equal.
std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

}  // namespace

TEST_F(SettingsStoreExtTest, BooleansAreStoredAsOneAndZero) {
  SettingsStoreExt::SetBool(store(), "on", true);
  SettingsStoreExt::SetBool(store(), "off", false);
  // The default of -1 is neither stored form, so a missing key cannot pass for a stored value.
  EXPECT_EQ(store().GetInt("on", -1), 1);
  EXPECT_EQ(store().GetInt("off", -1), 0);
  EXPECT_TRUE(SettingsStoreExt::GetBool(store(), "on"));
  EXPECT_FALSE(SettingsStoreExt::GetBool(store(), "off"));
}

TEST_F(SettingsStoreExtTest, OnlyAStoredOneReadsAsTrue) {
  struct Case {
    int stored;
    bool expected;
  };
  // 2, -1 and 255 would be true under a non-zero test; they pin the read to exactly 1.
  for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false},
                       Case{255, false}}) {
    SCOPED_TRACE(c.stored);
    store().SetInt("flag", c.stored);
    EXPECT_EQ(SettingsStoreExt::GetBool(store(), "flag"), c.expected);
    // A stored value beats the default both ways: with 0 stored, a default of true still gives
    // false.
    EXPECT_EQ(SettingsStoreExt::GetBool(store(), "flag", true), c.expected);
    EXPECT_EQ(SettingsStoreExt::GetBool(store(), "flag", false), c.expected);
  }
}

TEST_F(SettingsStoreExtTest, AnAbsentBooleanReadsAsFalseOrTheGivenDefault) {
  EXPECT_FALSE(SettingsStoreExt::GetBool(store(), "absent"));
  EXPECT_TRUE(SettingsStoreExt::GetBool(store(), "absent", true));
  EXPECT_FALSE(SettingsStoreExt::GetBool(store(), "absent", false));
  EXPECT_FALSE(store().HasKey("absent")) << "reading stores nothing";
}

TEST_F(SettingsStoreExtTest, DoubleTextIsTheShortestLocaleFreeForm) {
  struct Case {
    double value;
    const char* text;
  };
  // 0.1 + 0.2 needs 17 significant digits to be told from 0.3, hence its long text, while 0.1
  // needs one.
  const std::vector<Case> cases = {
      {0.0, "0"},         {1.5, "1.5"},         {0.1, "0.1"},        {0.1 + 0.2, "0.30000000000000004"},
      {-2.5e-7, "-2.5e-07"}, {1e21, "1e+21"},   {123456.75, "123456.75"}, {-0.0, "-0"},
      {std::numeric_limits<double>::infinity(), "inf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SettingsStoreExt::DoubleToString(c.value), c.text);
    EXPECT_EQ(Bits(SettingsStoreExt::StringToDouble(c.text)), Bits(c.value));
  }
}

TEST_F(SettingsStoreExtTest, EveryDoubleReadsBackBitForBit) {
  // 9007199254740993 is 2^53 + 1, which no double can hold, so the literal is already rounded to
  // 9007199254740992 before the round trip starts.
  const std::vector<double> values = {
      1.0 / 3.0,
      std::nextafter(1.0, 2.0),
      std::numeric_limits<double>::max(),
      std::numeric_limits<double>::lowest(),
      std::numeric_limits<double>::min(),
      std::numeric_limits<double>::denorm_min(),
      9007199254740993.0,
      -std::numeric_limits<double>::infinity(),
  };
  for (const double value : values) {
    SCOPED_TRACE(testing::Message() << value);
    EXPECT_EQ(Bits(SettingsStoreExt::StringToDouble(SettingsStoreExt::DoubleToString(value))),
              Bits(value));
  }
  // NaN only has to come back as some NaN; its sign and payload are left unchecked.
  EXPECT_TRUE(std::isnan(SettingsStoreExt::StringToDouble(
      SettingsStoreExt::DoubleToString(std::numeric_limits<double>::quiet_NaN()))));
}

TEST_F(SettingsStoreExtTest, TextThatIsNotAWholeNumberReadsAsZero) {
  // Text that is readable only in part gives 0, not the readable part: "1,5" is not 1. "1e400"
  // lies beyond the largest double, about 1.8e308, and gives 0 rather than infinity.
  for (const char* text : {"", " ", "abc", "1,5", "1.5x", " 1.5", "+1.5", "1e400", "--1"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(SettingsStoreExt::StringToDouble(text), 0.0);
  }
}

TEST_F(SettingsStoreExtTest, GetDoubleGivesTheDefaultForAbsentOrUnreadableText) {
  EXPECT_EQ(SettingsStoreExt::GetDouble(store(), "absent", 2.5), 2.5);
  EXPECT_EQ(SettingsStoreExt::GetDouble(store(), "absent"), 0.0);
  store().SetString("words", "not a number");
  // Unreadable text yields the caller's default here, where StringToDouble alone would give 0.
  EXPECT_EQ(SettingsStoreExt::GetDouble(store(), "words", 2.5), 2.5);
  store().SetInt("an.int", 4);
  // An int under the key is not converted: 4 is stored, yet 2.5 comes back.
  EXPECT_EQ(SettingsStoreExt::GetDouble(store(), "an.int", 2.5), 2.5);
}

TEST_F(SettingsStoreExtTest, DoublesAreStoredAsTextAndSurviveARestart) {
  SettingsStoreExt::SetDouble(store(), "tenth", 0.1);
  SettingsStoreExt::SetDouble(store(), "third", 1.0 / 3.0);
  EXPECT_EQ(store().GetString("tenth"), "0.1");
  Restart();
  EXPECT_EQ(Bits(SettingsStoreExt::GetDouble(store(), "tenth", -1)), Bits(0.1));
  EXPECT_EQ(Bits(SettingsStoreExt::GetDouble(store(), "third")), Bits(1.0 / 3.0));
}

TEST_F(SettingsStoreExtTest, DoubleTextDoesNotFollowTheGlobalLocale) {
  {
    // Held in its own block so that the value is written under the comma locale and read back
    // after it has ended; the lines below the restart do the reverse.
    CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(SettingsStoreExt::DoubleToString(1.5), "1.5");
    EXPECT_EQ(SettingsStoreExt::StringToDouble("1.5"), 1.5);
    EXPECT_EQ(SettingsStoreExt::StringToDouble("1,5"), 0.0);
    SettingsStoreExt::SetDouble(store(), "written.with.comma.locale", 2.75);
    EXPECT_EQ(store().GetString("written.with.comma.locale"), "2.75");
  }
  Restart();
  EXPECT_EQ(SettingsStoreExt::GetDouble(store(), "written.with.comma.locale"), 2.75);

  SettingsStoreExt::SetDouble(store(), "written.in.c", -0.125);
  // Needs no active() check: without such a locale the skip above has already left the test.
  CommaLocale comma;
  EXPECT_EQ(SettingsStoreExt::GetDouble(store(), "written.in.c"), -0.125);
}
