// Reading JSON from outside the program: faults with their place, never an exception, and a
// bound on nesting that keeps later walks of the document off the end of the stack.
#include "engine/asset/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonText, ReadsADocumentNestedToTheBound) {
  const auto document = ReadJson(Nested(kMaxJsonDepth));
  ASSERT_TRUE(document.has_value());
  const nlohmann::json* inner = &*document;
  std::size_t depth = 0;
  for (; inner->is_array() && !inner->empty(); inner = &(*inner)[0]) ++depth;
  EXPECT_EQ(depth + 1, kMaxJsonDepth);
}

struct FaultCase {
  const char* name;
  std::string text;
  std::size_t line;
  std::size_t column;
  std::string what;
};

class JsonFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(JsonFaults, AreRefusedWithTheirPlace) {
  JsonFault fault;
  EXPECT_FALSE(ReadJson(GetParam().text, &fault).has_value());
  EXPECT_EQ(fault.line, GetParam().line) << fault.what;
  EXPECT_EQ(fault.column, GetParam().column) << fault.what;
  EXPECT_NE(fault.what.find(GetParam().what), std::string::npos) << fault.what;
  EXPECT_EQ(fault.what.find("json.exception"), std::string::npos) << "the library's tag is left out: " << fault.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonFaults,
    testing::Values(
        FaultCase{"OneLevelTooDeep", "{\"a\":\n" + Nested(kMaxJsonDepth) + "}", 2, kMaxJsonDepth,
                  "nest deeper than 256 levels"},
        FaultCase{"AHundredThousandOpenBrackets", std::string(100000, '['), 1, kMaxJsonDepth + 1,
                  "nest deeper than 256 levels"},
        // Brackets inside strings are text, not nesting; the fault is at the real bracket.
        FaultCase{"BracketsInStringsDoNotCount",
                  "[\"[[[\\\"[[\"," + std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']') + "]", 1,
                  12 + kMaxJsonDepth - 1, "nest deeper"},
        FaultCase{"NumberBeyondADouble", "{\"x\": 1,\n \"y\": -1e999}", 2, 12, "number overflow parsing '-1e999'"},
        FaultCase{"SyntaxError", "{\"a\": 1,\n\n  \"b\" 2}", 3, 7, "syntax error while parsing object separator"},
        FaultCase{"TextAfterTheDocument", "{} {}", 1, 4, "expected end of input"},
        FaultCase{"EmptyText", "", 1, 1, "unexpected end of input"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace engine
