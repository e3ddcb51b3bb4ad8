#include "tools/assetcheck/FailureReason.h"

#include <array>
#include <string_view>

namespace {

// The files the store reads, by the endings it knows; a reason starting with one of them
// followed by ": " names its file.
constexpr std::array<std::string_view, 9> kEndings = {".prefab.json", ".materials.json", ".sheet.json", ".scene.json",
                                                      ".png", ".wav", ".ogg", ".ttf", ".otf"};

// The length of a leading "<file>: " in `text`, or 0.
std::size_t LeadingFile(std::string_view text) {
  const std::size_t colon = text.find(": ");
  if (colon == std::string_view::npos) return 0;
  const std::string_view file = text.substr(0, colon);
  if (file.find(' ') != std::string_view::npos) return 0;
  for (std::string_view ending : kEndings) {
    if (file.ends_with(ending)) return colon;
  }
  return 0;
}

}  // namespace

FailureReason FailureReason::Split(const std::string& reason, const std::string& fallbackFile) {
  std::string_view text = reason;
  constexpr std::string_view kCannotLoad = "cannot load ";
  if (text.starts_with(kCannotLoad)) text.remove_prefix(kCannotLoad.size());
  if (const std::size_t colon = LeadingFile(text)) {
    return {std::string(text.substr(0, colon)), std::string(text.substr(colon + 2))};
  }
  return {fallbackFile, reason};
}
