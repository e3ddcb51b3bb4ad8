// The settings store as one piece of text (the browser's storage keeps it so): everything
// round-trips exactly, and anything else is refused with where it went wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/base/BitCast.h"
#include "engine/store/SettingsText.h"

namespace {

using engine::SettingsMap;
using engine::SettingsText;

// One map holds the edge values of each kind of setting, goes through Encode and straight back
// through Decode, and is then compared entry by entry.
TEST(SettingsText, EveryValueComesBackExactly) {
  SettingsMap values;
  values["coins"] = 250;
  values["lowest"] = std::numeric_limits<int>::min();
  values["highest"] = std::numeric_limits<int>::max();
  values["volume"] = 0.8f;
  // Negative zero equals 0.0f under ==, so a lost sign shows up only in the bit comparison below.
  values["negativeZero"] = -0.0f;
  values["nan"] = std::numeric_limits<float>::quiet_NaN();
  values["huge"] = std::numeric_limits<float>::infinity();
  values["name"] = std::string("Ada \"the\" player\n\\ é");
  // The length is given because the constructor that takes just a pointer would stop at the NUL
  // and keep two bytes instead of four.
  values["bytes"] = std::string("\xff\xfe\0x", 4);  // not UTF-8, a NUL inside
  values[std::string("key\xc3", 4)] = 1;             // a key that is not UTF-8 either
  values[""] = std::string();

  std::string why;
  const auto back = SettingsText::Decode(SettingsText::Encode(values), &why);
  ASSERT_TRUE(back) << why;
  // Equal sizes, together with every key being found below, also rule out extra entries in what
  // was read.
  ASSERT_EQ(back->size(), values.size());
  for (const auto& [key, value] : values) {
    ASSERT_TRUE(back->count(key)) << key;
    const auto& read = back->at(key);
    // The kind is asserted first because std::get<float> throws when the variant holds something
    // else.
    ASSERT_EQ(read.index(), value.index()) << key;
    if (const float* f = std::get_if<float>(&value)) {
      // A NaN is not equal to itself, so floats are compared by their 32 bits.
      EXPECT_EQ(engine::BitCast<std::uint32_t>(std::get<float>(read)), engine::BitCast<std::uint32_t>(*f)) << key;
    } else {
      EXPECT_EQ(read, value) << key;
    }
  }
}

TEST(SettingsText, AnEmptyStoreIsOneShortValue) {
  std::string why;
  const std::string text = SettingsText::Encode({});
  EXPECT_EQ(text, R"({"socketjam-settings":1,"values":[]})");
  const auto back = SettingsText::Decode(text, &why);
  ASSERT_TRUE(back) << why;
  EXPECT_TRUE(back->empty());
}

// Each reason is the whole message, compared for equality. Entries are counted from 1, so a fault
// in the second one reads "entry 2".
TEST(SettingsText, WhatIsNotAStoreIsRefusedSayingWhere) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // The numbers sit just outside a range: 2147483648 is one past the highest int, and -1 and
  // 4294967296 lie on either side of what 32 unsigned bits hold.
  const Case cases[] = {
      {"", "not JSON"},
      {R"({"socketjam-settings":1,"values":[["coins",0,)", "not JSON"},
      {"[]", "not a settings store of version 1"},
      {R"({"socketjam-settings":2,"values":[]})", "not a settings store of version 1"},
      {R"({"socketjam-settings":1,"values":{}})", "not a settings store of version 1"},
      {R"({"socketjam-settings":1,"values":[["a",0,1],["b",0]]})", "entry 2: not [key, kind, value]"},
      {R"({"socketjam-settings":1,"values":[[3,0,1]]})", "entry 1: the key is not text"},
      {R"({"socketjam-settings":1,"values":[["a",0,2147483648]]})", "entry 1 (\"a\"): kind 0 does not hold 2147483648"},
      {R"({"socketjam-settings":1,"values":[["a",0,1.5]]})", "entry 1 (\"a\"): kind 0 does not hold 1.5"},
      {R"({"socketjam-settings":1,"values":[["a",1,-1]]})", "entry 1 (\"a\"): kind 1 does not hold -1"},
      {R"({"socketjam-settings":1,"values":[["a",1,4294967296]]})", "entry 1 (\"a\"): kind 1 does not hold 4294967296"},
      {R"({"socketjam-settings":1,"values":[["a",2,{"hex":"f"}]]})", "entry 1 (\"a\"): kind 2 does not hold {\"hex\":\"f\"}"},
      {R"({"socketjam-settings":1,"values":[["a",2,{"hex":"zz"}]]})", "entry 1 (\"a\"): kind 2 does not hold {\"hex\":\"zz\"}"},
      {R"({"socketjam-settings":1,"values":[["a",3,"x"]]})", "entry 1 (\"a\"): kind 3 does not hold \"x\""},
      {R"({"socketjam-settings":1,"values":[["a",0,1],["a",0,2]]})", "entry 2: the key \"a\" is there twice"},
  };
  for (const Case& c : cases) {
    // A new string for each case keeps an earlier message from satisfying a later check.
    std::string why;
    EXPECT_FALSE(SettingsText::Decode(c.text, &why)) << c.text;
    EXPECT_EQ(why, c.reason) << c.text;
  }
}

}  // namespace
