// The page's analytics log stays within its size and keeps the newest whole lines.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/BoundedLines.h"

namespace {

using engine::BoundedLines;

TEST(BoundedLines, KeepsTheNewestWholeLinesWithinTheLimit) {
  struct Case {
    const char* text;
    const char* line;
    std::size_t limit;
    const char* kept;
  };
  const Case cases[] = {
      {"", "one", 10, "one\n"},
      {"one\n", "two", 10, "one\ntwo\n"},                  // exactly at the limit: all kept
      {"one\ntwo\n", "three", 8, "three\n"},                // both older lines go to fit it
      {"a\nb\nc\n", "d", 6, "b\nc\nd\n"},                   // only as many as needed go
      {"one\n", "much too long", 10, "one\n"},              // a line that can never fit is dropped
      {"one\n", "123456789", 10, "123456789\n"},            // a line that just fits stands alone
  };
  for (const Case& c : cases) {
    const std::string kept = BoundedLines::Append(c.text, c.line, c.limit);
    EXPECT_EQ(kept, c.kept) << c.text << " + " << c.line;
    EXPECT_LE(kept.size(), c.limit);
  }
}

}  // namespace
