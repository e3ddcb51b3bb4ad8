/*
 * Checks how a map's template text, such as "1;A|2;B", becomes a table from key to path.
 * TemplateEntries cuts the text at the bars, ParseTemplateKey reads the number before the
 * semicolon, and RegisterTemplateEntry stores one pair or warns and skips it. RegisterTemplates
 * does the whole text in one call and returns how many entries it took. One bad entry never costs
 * the map its other entries, and a later entry replaces an earlier one with the same key.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/level/TemplateTable.h"
#include "tests/game/LevelTestSupport.h"

using level_test::QuietLog;
using Table = std::map<std::int32_t, std::string>;

class LevelTemplateTable : public QuietLog {};

TEST_F(LevelTemplateTable, EntriesSplitAtEveryBarKeepingEmptyOnes) {
  EXPECT_EQ(TemplateEntries("1;A|2;B"), (std::vector<std::string>{"1;A", "2;B"}));
  // Three bars give four entries. Empty ones are kept so that the position named in a warning
  // matches the position in the text.
  EXPECT_EQ(TemplateEntries("1;A||2;B|"), (std::vector<std::string>{"1;A", "", "2;B", ""}));
  EXPECT_EQ(TemplateEntries("|"), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(TemplateEntries(" "), (std::vector<std::string>{" "}));
  // Empty text is the exception: it gives no entries, not a single empty one, so a map without
  // templates causes no warning.
  EXPECT_TRUE(TemplateEntries("").empty());
}

TEST_F(LevelTemplateTable, KeysAreDecimal32BitNumbers) {
  // An empty optional means the text is refused. Space around the number is allowed and so is one
  // sign directly before the digits; anything left over after the digits refuses the key.
  // 2147483648 is one past the largest 32-bit value and is refused, not wrapped.
  const std::vector<std::pair<std::string, std::optional<std::int32_t>>> cases = {
      {"12", 12},          {" 7 ", 7},       {"\t3\r\n", 3},   {"+5", 5},           {"-4", -4},
      {"007", 7},          {"2147483647", 2147483647},         {"-2147483648", INT32_MIN},
      {"2147483648", {}},  {"", {}},         {"  ", {}},       {"x", {}},           {"1x", {}},
      {"1 2", {}},         {"1.5", {}},      {"0x10", {}},     {"+", {}},           {"-", {}},
      {"+-1", {}},         {"--1", {}},      {"++1", {}},      {"- 1", {}},
  };
  for (const auto& [text, key] : cases) EXPECT_EQ(ParseTemplateKey(text), key) << '"' << text << '"';
}

TEST_F(LevelTemplateTable, RegistersTheTable) {
  struct Case {
    std::string ds;
    Table dicts;
    std::size_t registered;  // entries taken, duplicates included
  };
  // The count and the table size differ when keys repeat: three entries for key 1 count as 3 but
  // leave one row. Text after a second semicolon is dropped, and an empty path after the first is
  // still registered.
  const std::vector<Case> cases = {
      {"1;Prefabs/A|2;Prefabs/B", {{1, "Prefabs/A"}, {2, "Prefabs/B"}}, 2},
      {"1;Prefabs/A|1;Prefabs/B|1;Prefabs/C", {{1, "Prefabs/C"}}, 3},  // the last of a key wins
      {"2;Prefabs/A|5;Prefabs/B|2;Prefabs/D", {{2, "Prefabs/D"}, {5, "Prefabs/B"}}, 3},
      {"3; Prefabs/Lamp ", {{3, " Prefabs/Lamp "}}, 1},  // kept as written; trimmed when loaded
      {" 4 ;Prefabs/A|+6;Prefabs/B|-1;Prefabs/C", {{4, "Prefabs/A"}, {6, "Prefabs/B"}, {-1, "Prefabs/C"}}, 3},
      {"40;Prefabs/A|9;Prefabs/B", {{9, "Prefabs/B"}, {40, "Prefabs/A"}}, 2},
      {"1;Prefabs/A;ignored;too", {{1, "Prefabs/A"}}, 1},
      {"1;Assets/Resources/Prefabs/A", {{1, "Assets/Resources/Prefabs/A"}}, 1},
      {"8;", {{8, ""}}, 1},
      {"", {}, 0},
  };
  for (const Case& c : cases) {
    LevelControllerEnvironment map;
    map.ds = c.ds;
    EXPECT_EQ(RegisterTemplates(map), c.registered) << c.ds;
    EXPECT_EQ(map.dicts, c.dicts) << c.ds;
  }
  EXPECT_EQ(level_test::WarningCount(), 0) << level_test::LogText();
}

TEST_F(LevelTemplateTable, FaultyEntriesAreSkippedWithAWarningAndTheRestRegistered) {
  struct Case {
    std::string ds;
    Table dicts;
    std::vector<std::string> warnings;
  };
  const std::vector<Case> cases = {
      {"1;Prefabs/A|", {{1, "Prefabs/A"}}, {"entry 2 \"\" is empty"}},
      {"1;Prefabs/A||2;Prefabs/B", {{1, "Prefabs/A"}, {2, "Prefabs/B"}}, {"entry 2 \"\" is empty"}},
      {" ", {}, {"entry 1 \" \" is empty"}},
      {"|1;Prefabs/A|", {{1, "Prefabs/A"}}, {"entry 1 \"\" is empty", "entry 3 \"\" is empty"}},
      {"1;Prefabs/A|Prefabs/B|2;Prefabs/C", {{1, "Prefabs/A"}, {2, "Prefabs/C"}},
       {"entry 2 \"Prefabs/B\" has no \";\""}},
      {"x;Prefabs/A|2;Prefabs/B", {{2, "Prefabs/B"}}, {"entry 1 \"x;Prefabs/A\" has a key that is not"}},
      {";Prefabs/A", {}, {"entry 1 \";Prefabs/A\" has a key that is not"}},
      {"1.5;Prefabs/A|99999999999;Prefabs/B|3;Prefabs/C", {{3, "Prefabs/C"}},
       {"entry 1 \"1.5;Prefabs/A\" has a key", "entry 2 \"99999999999;Prefabs/B\" has a key"}},
  };
  for (const Case& c : cases) {
    // Warnings are counted for each case, so those of the previous one must go first.
    engine::Log::ClearHistory();
    LevelControllerEnvironment map;
    map.ds = c.ds;
    // No key repeats in these cases, so the number of entries taken equals the size of the table.
    EXPECT_EQ(RegisterTemplates(map), c.dicts.size()) << c.ds;
    EXPECT_EQ(map.dicts, c.dicts) << c.ds;
    // Checking the count as well as the texts catches a surplus warning that the search below
    // would miss.
    EXPECT_EQ(level_test::WarningCount(), static_cast<int>(c.warnings.size())) << c.ds;
    for (const std::string& warning : c.warnings) {
      EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, warning))
          << c.ds << "\n  wanted: " << warning << "\n  log: " << level_test::LogText();
    }
  }
}

// The off-screen loader registers entry by entry, a physics step apart; the pieces add up to
// the same table as registering the whole text at once.
TEST_F(LevelTemplateTable, EntryByEntryGivesTheSameTable) {
  LevelControllerEnvironment whole;
  whole.ds = "1;Prefabs/A|junk|2; Prefabs/B |1;Prefabs/C|";
  RegisterTemplates(whole);

  LevelControllerEnvironment stepwise;
  stepwise.ds = whole.ds;
  const std::vector<std::string> entries = TemplateEntries(stepwise.ds);
  std::vector<bool> registered;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    // Warnings number entries from 1, so the loop index is raised by one.
    registered.push_back(RegisterTemplateEntry(stepwise, entries[index], index + 1));
  }
  // The closing bar adds an empty fifth entry, which is refused just as "junk" is. The fourth
  // entry succeeds although key 1 is already taken.
  EXPECT_EQ(registered, (std::vector<bool>{true, false, true, true, false}));
  EXPECT_EQ(stepwise.dicts, whole.dicts);
  EXPECT_EQ(stepwise.dicts, (Table{{1, "Prefabs/C"}, {2, " Prefabs/B "}}));
}
