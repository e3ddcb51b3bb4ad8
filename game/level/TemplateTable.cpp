/*
 * Parses a map's template text into its key-to-path table. RegisterTemplates splits the text and
 * feeds the entries one by one to RegisterTemplateEntry, which checks an entry, parses its key and
 * stores its path. A faulty entry costs a warning and nothing more, so the entries after it are
 * still registered.
 */
#include "game/level/TemplateTable.h"

#include <charconv>

#include "engine/base/Log.h"

namespace {

constexpr std::string_view kSpace = " \t\r\n\v\f";

void Skip(std::string_view entry, std::size_t position, std::string_view why) {
  engine::Log::Warning("Map templates: entry " + std::to_string(position) + " \"" + std::string(entry) + "\" " +
                       std::string(why) + "; skipped");
}

}  // namespace

// The result is a view into the caller's text and must not outlive it. Text of nothing but white
// space gives an empty view.
std::string_view TrimSpace(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

std::vector<std::string> TemplateEntries(std::string_view ds) {
  std::vector<std::string> entries;
  if (ds.empty()) return entries;
  std::size_t begin = 0;
  // "1;a||2;b" gives "1;a", "" and "2;b". After a trailing bar, begin equals the text's size,
  // which substr accepts, so the last entry comes out empty.
  for (;;) {
    const std::size_t bar = ds.find('|', begin);
    entries.emplace_back(ds.substr(begin, bar == std::string_view::npos ? std::string_view::npos : bar - begin));
    if (bar == std::string_view::npos) return entries;
    begin = bar + 1;
  }
}

std::optional<std::int32_t> ParseTemplateKey(std::string_view text) {
  text = TrimSpace(text);
  // from_chars takes a leading '-' but no '+'; after a '+' no second sign may follow.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without this check "+-5" would be read as -5, because the number parser accepts the minus
    // that is left.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
  }
  std::int32_t key = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), key);
  // The whole text has to be consumed, so "12x" is refused although it starts with a number. Empty
  // text and values beyond 32 bits fail through the error code.
  if (failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return key;
}

bool RegisterTemplateEntry(LevelControllerEnvironment& map, std::string_view entry, std::size_t position) {
  // Only an entry that is blank as a whole counts as empty. "1;" goes on and registers key 1 with
  // an empty path.
  if (TrimSpace(entry).empty()) {
    Skip(entry, position, "is empty");
    return false;
  }
  const std::size_t semicolon = entry.find(';');
  if (semicolon == std::string_view::npos) {
    Skip(entry, position, "has no \";\" between key and path");
    return false;
  }
  const std::optional<std::int32_t> key = ParseTemplateKey(entry.substr(0, semicolon));
  if (!key) {
    Skip(entry, position, "has a key that is not a 32-bit decimal number");
    return false;
  }
  std::string_view path = entry.substr(semicolon + 1);
  // Without a second semicolon find returns npos and the whole rest is kept; "1;Prefabs/Board;old"
  // keeps "Prefabs/Board".
  path = path.substr(0, path.find(';'));
  map.dicts[*key] = std::string(path);
  return true;
}

std::size_t RegisterTemplates(LevelControllerEnvironment& map) {
  const std::vector<std::string> entries = TemplateEntries(map.ds);
  std::size_t registered = 0;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    // Counts accepted entries, not distinct keys: "1;a|1;b" counts 2 but leaves one key in the
    // table, holding "b".
    if (RegisterTemplateEntry(map, entries[index], index + 1)) ++registered;
  }
  return registered;
}
