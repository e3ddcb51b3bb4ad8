/*
 * Checks how the skin tables travel to and from the settings store: a 3 by 6 grid of ownership
 * flags and two arrays of three integers, with one stored integer per cell. The outcome of a load
 * depends on the object as well as the store, since an ownership cell without a key keeps its
 * value while the two integer arrays fall back to 0. The tests therefore choose starting values
 * that differ from the expected result wherever a skipped read could pass unnoticed.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/core/SkinArrays.h"
#include "tests/game/AppFixture.h"


namespace {

class SkinArraysTest : public testing_support::AppFixture {
 protected:
  SkinArraysTest() : AppFixture("skins") {}
  void LoadAll(SkinArrays& skins) {
    skins.LoadSkinBought(store());
    skins.LoadSkinUsed(store());
    skins.LoadTotalSkin(store());
  }
};

SkinArrays SomePurchases() {
  SkinArrays skins;
  skins.skinBought[0][3] = true;
  skins.skinBought[1][2] = true;
  skins.skinBought[2][5] = true;
  // A new object already owns skin 0 of each category. Clearing one makes a load that restores
  // this default distinguishable from one that leaves the cell alone.
  skins.skinBought[2][0] = false;
  skins.skinUsed = {3, 2, 5};
  skins.totalSkin = {1, 1, 2};
  return skins;
}

}  // namespace

TEST_F(SkinArraysTest, KeysArePrefixAndIndicesWithNothingBetween) {
  // Category 1 and skin 2 give "12". Without a separator this stays unambiguous only while both
  // indices have one digit, as they do with 0 to 2 and 0 to 5.
  EXPECT_EQ(SkinArrays::SkinBoughtKey(1, 2), "SaveSkinBought12");
  EXPECT_EQ(SkinArrays::SkinBoughtKey(2, 5), "SaveSkinBought25");
  EXPECT_EQ(SkinArrays::SkinUsedKey(2), "SaveSkinUsed2");
  EXPECT_EQ(SkinArrays::TotalSkinKey(0), "SaveTotalSkin0");
}

TEST_F(SkinArraysTest, SavingWritesEveryCellUnderItsKeyWithoutFlushing) {
  const SkinArrays skins = SomePurchases();
  skins.SaveSkinBought(store());
  skins.SaveSkinUsed(store());
  skins.SaveTotalSkin(store());
  EXPECT_TRUE(store().HasPendingWrites()) << "the skin saves leave flushing to the store";
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 6; ++j) {
      // Spelled out instead of calling SkinBoughtKey, so a changed key format fails here rather
      // than passing on both sides.
      const std::string key = "SaveSkinBought" + std::to_string(i) + std::to_string(j);
      ASSERT_TRUE(store().HasKey(key)) << key;
      // The fallback of -1 is neither of the two stored values, so a missing cell cannot pass for
      // a 0.
      EXPECT_EQ(store().GetInt(key, -1), skins.skinBought[i][j] ? 1 : 0) << key;
    }
  }
  EXPECT_EQ(store().GetInt("SaveSkinBought12", -1), 1);
  EXPECT_EQ(store().GetInt("SaveSkinBought20", -1), 0);
  EXPECT_EQ(store().GetInt("SaveSkinUsed0", -1), 3);
  EXPECT_EQ(store().GetInt("SaveSkinUsed2", -1), 5);
  EXPECT_EQ(store().GetInt("SaveTotalSkin2", -1), 2);
  // These indices lie just past the ends: the last ownership cell is "25" and the last category is
  // 2.
  EXPECT_FALSE(store().HasKey("SaveSkinBought36"));
  EXPECT_FALSE(store().HasKey("SaveSkinUsed3"));
}

TEST_F(SkinArraysTest, WithNothingStoredTheFirstSkinOfEachCategoryIsOwnedAndSelected) {
  SkinArrays skins;
  LoadAll(skins);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(skins.skinBought[i][0]);
    for (int j = 1; j < 6; ++j) EXPECT_FALSE(skins.skinBought[i][j]) << j;
    EXPECT_EQ(skins.skinUsed[i], 0);
    EXPECT_EQ(skins.totalSkin[i], 0);
  }
}

TEST_F(SkinArraysTest, AbsentKeysKeepOwnedCellsButZeroTheCounts) {
  SkinArrays skins = SomePurchases();
  store().SetInt("SaveSkinBought03", 0);  // the only stored cell
  LoadAll(skins);
  EXPECT_FALSE(skins.skinBought[0][3]) << "a stored cell is read";
  EXPECT_TRUE(skins.skinBought[1][2]) << "a cell without a key keeps its value";
  EXPECT_FALSE(skins.skinBought[2][0]) << "a cell without a key keeps its value";
  // The arrays held {3, 2, 5} and {1, 1, 2} before the load, so the zeros were written by it.
  EXPECT_EQ(skins.skinUsed, (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(skins.totalSkin, (std::array<int, 3>{0, 0, 0}));
}

TEST_F(SkinArraysTest, AStoredValueOtherThanOneReadsAsNotOwned) {
  struct Case {
    int stored;
    bool owned;
  };
  for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.stored);
    store().SetInt("SaveSkinBought00", c.stored);
    // The two cells start out opposite: [0][0] owned, [1][4] not. A stored 2 must clear the first,
    // and a stored 1 must set the second, so neither result can come from a skipped read.
    store().SetInt("SaveSkinBought14", c.stored);
    SkinArrays skins;
    skins.LoadSkinBought(store());
    EXPECT_EQ(skins.skinBought[0][0], c.owned);
    EXPECT_EQ(skins.skinBought[1][4], c.owned);
  }
  store().SetString("SaveSkinBought00", "1");
  SkinArrays skins;
  skins.LoadSkinBought(store());
  EXPECT_FALSE(skins.skinBought[0][0]) << "text is not the integer 1";
}

TEST_F(SkinArraysTest, SavedSkinsSurviveARestart) {
  const SkinArrays saved = SomePurchases();
  saved.SaveSkinBought(store());
  saved.SaveSkinUsed(store());
  saved.SaveTotalSkin(store());
  // Nothing flushes the store explicitly before this, so the equal tables below also show that
  // pending writes survive the restart.
  Restart();
  SkinArrays loaded;
  LoadAll(loaded);
  EXPECT_EQ(loaded.skinBought, saved.skinBought);
  EXPECT_EQ(loaded.skinUsed, saved.skinUsed);
  EXPECT_EQ(loaded.totalSkin, saved.totalSkin);
}
