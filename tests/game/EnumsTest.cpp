#include <gtest/gtest.h>

#include "game/core/Const.h"
#include "game/core/Enums.h"

// Templates and dumps name these values; the numbers index authored tables, so both must hold.
TEST(Enums, NamesAndNumbersAreTheTablesIndices) {
  EXPECT_EQ(engine::EnumFromName<COLOR>("DARKBLUE"), COLOR::DARKBLUE);
  EXPECT_EQ(static_cast<int>(COLOR::DARKBLUE), Const::TOTAL_COLOR);
  EXPECT_EQ(engine::EnumName(INSTRUMENT::TRANGLE), "TRANGLE");
  EXPECT_EQ(static_cast<int>(SFX::BLENDER), Const::TOTAL_SFX - 1);
  EXPECT_EQ(engine::EnumFromNumber<SFX>(999), SFX::DEFAULT);
  EXPECT_FALSE(engine::EnumFromNumber<INSTRUMENT>(0)) << "no instrument has the value 0";
  EXPECT_EQ(engine::EnumFromName<UISTATE>("RESULT_TIME"), UISTATE::RESULT_TIME);
  EXPECT_EQ(static_cast<int>(UISTATE::RESULT_TIME), 10);
}
