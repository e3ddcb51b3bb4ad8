/*
 * Reduces a path to one canonical spelling by text alone, without looking at the disk, or refuses
 * it with a reason. CleanRelativePath tests the whole string for NUL bytes and absolute forms,
 * then rebuilds it segment by segment; each refusal leaves through Refuse, which stores the reason
 * only when the caller gave a pointer.
 */
#include "engine/asset/AssetPath.h"

namespace engine {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// A letter and a colon are enough: "C:coin" is refused though no separator follows.
bool HasDrivePrefix(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return false;
  const char letter = path[0];
  return (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
}

std::optional<std::string> Refuse(PathFault* fault, PathFault why) {
  if (fault) *fault = why;
  return std::nullopt;
}

}  // namespace

const char* DescribePathFault(PathFault fault) {
  switch (fault) {
    case PathFault::None: return "it is fine";
    case PathFault::Empty: return "it is empty";
    case PathFault::Absolute: return "it is absolute";
    case PathFault::Parent: return "it leaves the root through '..'";
    case PathFault::NulByte: return "it contains a NUL byte";
  }
  return "it is malformed";
}

std::optional<std::string> CleanRelativePath(std::string_view path, PathFault* fault) {
  if (fault) *fault = PathFault::None;
  if (path.find('\0') != std::string_view::npos) return Refuse(fault, PathFault::NulByte);
  if (!path.empty() && IsSeparator(path.front())) return Refuse(fault, PathFault::Absolute);
  if (HasDrivePrefix(path)) return Refuse(fault, PathFault::Absolute);

  std::string clean;
  std::size_t start = 0;
  // The bound is inclusive, so an empty path still makes one pass. "a/" makes two: the second has
  // an empty segment that adds nothing, then start is 3 and the loop ends.
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "..") return Refuse(fault, PathFault::Parent);
    if (!segment.empty() && segment != ".") {
      if (!clean.empty()) clean += '/';
      clean += segment;
    }
    start = end + 1;
  }
  // "." and "./" end here too, not only "".
  if (clean.empty()) return Refuse(fault, PathFault::Empty);
  return clean;
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace engine
