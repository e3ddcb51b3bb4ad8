#include "engine/services/BoundedLines.h"

namespace engine {

std::string BoundedLines::Append(std::string_view text, std::string_view line, std::size_t limit) {
  if (line.size() + 1 > limit) return std::string(text);
  std::string joined(text);
  joined.append(line);
  joined += '\n';
  std::size_t start = 0;
  while (joined.size() - start > limit) {
    const std::size_t end = joined.find('\n', start);
    start = end + 1;  // the new line itself fits, so a newline is always found before it
  }
  return joined.substr(start);
}

}  // namespace engine
