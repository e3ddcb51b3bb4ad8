#pragma once
// A log of lines kept within a size: appending a line drops the oldest whole lines until the
// text fits, so a log kept in a small store (the page's analytics) never outgrows it and
// always holds the newest events.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class BoundedLines {
 public:
  // `text` with `line` and a newline appended, the oldest lines dropped while it is longer
  // than `limit` bytes. A line that alone does not fit is dropped and `text` kept as it was.
  static std::string Append(std::string_view text, std::string_view line, std::size_t limit);
};

}  // namespace engine
