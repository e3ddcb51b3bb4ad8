// The quick JSON reader against the library's own: it takes only documents the library takes
// and gives the very same tree, value types included, for each of them.
#include "engine/asset/QuickJsonReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

using nlohmann::json;

// Equal as trees and in every value's type (the library counts 1 and 1u as equal numbers).
::testing::AssertionResult SameTree(const json& a, const json& b, const std::string& where = "$") {
  if (a.type() != b.type()) {
    return ::testing::AssertionFailure() << where << ": " << a.type_name() << " " << a.dump() << " against "
                                         << b.type_name() << " " << b.dump();
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << where << ": member counts differ";
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (!b.contains(it.key())) return ::testing::AssertionFailure() << where << ": no member " << it.key();
      if (auto same = SameTree(it.value(), b.at(it.key()), where + "." + it.key()); !same) return same;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << where << ": lengths differ";
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (auto same = SameTree(a[i], b[i], where + "[" + std::to_string(i) + "]"); !same) return same;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_number_float()) {
    // Bit for bit, so that -0.0 and 0.0 differ.
    const double x = a.get<double>(), y = b.get<double>();
    if (std::memcmp(&x, &y, sizeof x) != 0) return ::testing::AssertionFailure() << where << ": " << x << " against " << y;
    return ::testing::AssertionSuccess();
  }
  if (a != b) return ::testing::AssertionFailure() << where << ": " << a.dump() << " against " << b.dump();
  return ::testing::AssertionSuccess();
}

// What the quick reader made of `text` agrees with the library: refused where the library
// refuses, the same tree where it reads one. Documents the quick reader leaves to the library
// agree trivially (ReadJson then asks the library).
::testing::AssertionResult Agrees(const std::string& text) {
  json quick;
  const bool taken = QuickJsonReader::Read(text, quick);
  const json reference = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!taken) return ::testing::AssertionSuccess();
  if (reference.is_discarded()) return ::testing::AssertionFailure() << "took what the library refuses: " << text;
  return SameTree(quick, reference);
}

bool Takes(const std::string& text) {
  json out;
  return QuickJsonReader::Read(text, out);
}

TEST(QuickJsonReader, ReadsWhatTheLibraryReadsTheWayItReadsIt) {
  const std::vector<std::string> documents = {
      "{}", "[]", " \t\r\n[ ] \n", "\xEF\xBB\xBF{\"bom\": true}", "null", "true", "false", "\"\"",
      // Numbers, each typed as the library types it.
      "[0, -0, 1, -1, 42, 18446744073709551615, 18446744073709551616, -9223372036854775808,"
      " -9223372036854775809, 0.0, -0.0, 1.5, -1.5e3, 1E+2, 1e-2, 2.5E-3, 1.7976931348623157e308,"
      " 4.9e-324, 123456789012345678901234567890, 0.1, 3.141592653589793238462643383279]",
      // Strings: escapes, surrogate pairs, a NUL, and UTF-8 at the edges of each length.
      R"(["a\"b\\c\/d\be\ff\ng\rh\ti", "\u0000", "\u00e9\u20AC", "\ud83d\ude00", "\uD834\uDD1E"])",
      "[\"\xC2\x80\", \"\xDF\xBF\", \"\xE0\xA0\x80\", \"\xED\x9F\xBF\", \"\xEE\x80\x80\", \"\xEF\xBF\xBF\","
      " \"\xF0\x90\x80\x80\", \"\xF4\x8F\xBF\xBF\", \"\x7F\"]",
      // A key given twice keeps its last value.
      R"({"a": 1, "b": {"c": [1, 2]}, "a": [true, null]})",
      R"({"position": [0, -0.05, 0], "name": "Pad", "children": [{"template": "Prefabs/X", "active": false}]})",
  };
  for (const std::string& text : documents) {
    EXPECT_TRUE(Takes(text)) << text;
    EXPECT_TRUE(Agrees(text)) << text;
  }
}

TEST(QuickJsonReader, LeavesEveryFaultToTheLibrary) {
  const std::vector<std::string> faults = {
      "", " ", "{", "}", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{1: 2}", "[1 2]", "01", "-", "1.", ".5", "1e", "1e+",
      "+1", "1x", "tru", "nul", "True", "[1] [2]", "{} x", "\"abc", "\"a\nb\"", "\"\\x\"", "\"\\u12\"", "\"\\u12G4\"",
      "\"\\ud800\"", "\"\\udc00\"", "\"\\ud800\\u0041\"", "1e999", "-1e999", "NaN", "Infinity",
      // Bytes that are not UTF-8: a lone continuation, overlong forms, surrogates, beyond U+10FFFF.
      "\"\x80\"", "\"\xC0\xAF\"", "\"\xC1\xBF\"", "\"\xE0\x9F\xBF\"", "\"\xED\xA0\x80\"", "\"\xF0\x8F\xBF\xBF\"",
      "\"\xF4\x90\x80\x80\"", "\"\xF5\x80\x80\x80\"", "\"\xFF\"", "\"\xE2\x82\"", "\xEF\xBB{}",
      std::string("\"a\0b\"", 5)};
  for (const std::string& text : faults) {
    EXPECT_FALSE(Takes(text)) << text;
    EXPECT_TRUE(json::parse(text, nullptr, false).is_discarded()) << "a fault for the library too: " << text;
  }
  // What the library reads in its own way is left to it: text after a NUL (it stops there) and
  // a number too small for a double (it rounds it).
  for (const std::string& text : {std::string("[1]\0 2", 6), std::string("[1e-400]")}) {
    EXPECT_FALSE(Takes(text)) << text;
    EXPECT_FALSE(json::parse(text, nullptr, false).is_discarded()) << text;
  }
  // Nesting to the bound is read; one level more is left to the library, which names the place.
  EXPECT_TRUE(Takes(std::string(256, '[') + std::string(256, ']')));
  EXPECT_FALSE(Takes(std::string(257, '[') + std::string(257, ']')));
}

// Every JSON file the tests ship, and a few thousand copies of small ones with one byte
// changed: wherever a changed byte lands, the two readers agree.
TEST(QuickJsonReader, AgreesOnEveryFixtureAndOnDamagedCopies) {
  std::vector<std::string> texts;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SJ_TEST_FIXTURES)) {
    const std::string name = entry.path().string();
    if (!entry.is_regular_file() || !(name.ends_with(".json") || name.ends_with(".txt"))) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    texts.push_back(bytes.str());
  }
  ASSERT_GT(texts.size(), 20u);
  int taken = 0;
  for (const std::string& text : texts) {
    EXPECT_TRUE(Agrees(text)) << text.substr(0, 200);
    if (Takes(text)) ++taken;
  }
  EXPECT_GT(taken, 20) << "the fixtures are well formed JSON, mostly";

  std::mt19937 random(20240611);
  const char replacements[] = {'"', '\\', '{', '}', '[', ']', ',', ':', ' ', '0', '-', '.', 'e', 'u', '\0',
                               '\x80', '\xC3', '\xED', '\xF4'};
  int damaged = 0;
  for (const std::string& text : texts) {
    if (text.size() > 4000) continue;
    for (int n = 0; n < 40; ++n) {
      std::string copy = text;
      copy[random() % copy.size()] = replacements[random() % sizeof replacements];
      ASSERT_TRUE(Agrees(copy)) << copy;
      ++damaged;
    }
  }
  EXPECT_GT(damaged, 1000);
}

}  // namespace
}  // namespace engine
