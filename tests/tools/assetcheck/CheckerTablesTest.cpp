// The checker's own tables name what the game registers, so a renamed field cannot quietly
// switch a check off; and a store's reason is blamed on the file it names.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/scene/FieldRegistry.h"
#include "tools/assetcheck/AssetChecker.h"
#include "tools/assetcheck/ComponentRules.h"
#include "tools/assetcheck/FailureReason.h"
#include "tools/assetcheck/NullFieldCheck.h"

namespace {

// Registers before each lookup, so a test works whichever runs first; RegisterComponents therefore
// has to stand being called many times. Gives null for a name that is not registered.
const engine::ComponentType* TypeNamed(std::string_view name) {
  AssetChecker::RegisterComponents();
  return engine::FieldRegistry::Instance().Find(name);
}

TEST(CheckerTables, OptionalFieldsNameRegisteredFields) {
  for (const OptionalField& optional : NullFieldCheck::OptionalFields()) {
    const engine::ComponentType* type = TypeNamed(optional.type);
    // Fatal, because the type is used through the pointer just below.
    ASSERT_NE(type, nullptr) << optional.type;
    // One string holds several field names parted by single spaces. "a b" gives "a" and leaves
    // "b"; then no space is found, the rest is taken whole and the loop ends.
    std::string_view names = optional.fields;
    while (!names.empty()) {
      const std::size_t space = names.find(' ');
      const std::string field(names.substr(0, space));
      EXPECT_NE(type->FindField(field), nullptr) << optional.type << "." << field;
      names = space == std::string_view::npos ? std::string_view{} : names.substr(space + 1);
    }
    // An empty takenFrom means the entry names no second type.
    if (!optional.takenFrom.empty()) {
      EXPECT_NE(TypeNamed(optional.takenFrom), nullptr) << optional.takenFrom;
    }
  }
}

TEST(CheckerTables, ListSizeRulesNameRegisteredListFields) {
  for (const ListSizeRule& rule : ComponentRules::ListSizes()) {
    const engine::ComponentType* type = TypeNamed(rule.type);
    ASSERT_NE(type, nullptr) << rule.type;
    // Checks that the field exists, not that it is a list.
    EXPECT_NE(type->FindField(std::string(rule.field)), nullptr) << rule.type << "." << rule.field;
  }
}

// A reason as given, then the file and the text that Split should make of it.
struct Blame {
  std::string reason;
  std::string file;
  std::string what;
};

TEST(FailureReasonSplit, BlamesTheFileTheReasonNames) {
  // The third reason mentions a .png inside its sentence, yet the fallback must be blamed: a path
  // counts where the reason is about that file, not wherever one appears. The last names no file
  // and keeps its text whole.
  const Blame cases[] = {
      {"Prefabs/UI/Shop.prefab.json: object 'Shop/Tabs', component 'Button', field 'x': bad", "Prefabs/UI/Shop.prefab.json",
       "object 'Shop/Tabs', component 'Button', field 'x': bad"},
      {"cannot load Sprites/Coin.png: not a PNG", "Sprites/Coin.png", "not a PNG"},
      {"asset Audio/SFX/Coin is a sprite (Audio/SFX/Coin.png), not the kind asked for", "Audio/SFX/Coin.wav",
       "asset Audio/SFX/Coin is a sprite (Audio/SFX/Coin.png), not the kind asked for"},
      {"no colon here", "Fallback.prefab.json", "no colon here"},
  };
  for (const Blame& each : cases) {
    // Where the reason names its file, the fallback is a different one, so the right answer can
    // only come from the reason. In the other cases the fallback is itself the expected file.
    const std::string fallback = each.file == "Sprites/Coin.png" || each.file.starts_with("Prefabs/UI")
                                     ? "Other.prefab.json"
                                     : each.file;
    const FailureReason blamed = FailureReason::Split(each.reason, fallback);
    EXPECT_EQ(blamed.file, each.file) << each.reason;
    EXPECT_EQ(blamed.what, each.what) << each.reason;
  }
}

}  // namespace
