#pragma once
// The template table of a map: its `ds` text "1;Prefabs/Board|2; Prefabs/Lamp " parsed into
// `dicts`. Entries are split at every "|", an entry at ";": the first part is the key (decimal,
// 32-bit, spaces around it and a leading sign allowed), the second the template path, kept as
// written (spaces are trimmed when the template is loaded); parts after a second ";" are
// ignored. A later entry with the same key replaces an earlier one.
//
// Faulty entries are skipped with a warning naming the entry and its position, and the rest of
// the table is still registered: an empty entry (as a trailing or doubled "|" makes), an entry
// without ";", and a key that is not a 32-bit decimal number. An empty `ds` is an empty table.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/LevelControllerEnvironment.h"

// The entries of `ds` split at every "|", empty ones kept; none for an empty `ds`.
std::vector<std::string> TemplateEntries(std::string_view ds);

// Registers one entry into `map.dicts`; `position` (1-based) names it in the warning when it
// is skipped. False when skipped. The loader registers entry by entry with this.
bool RegisterTemplateEntry(LevelControllerEnvironment& map, std::string_view entry, std::size_t position);

// Registers every entry of `map.ds`; the number registered.
std::size_t RegisterTemplates(LevelControllerEnvironment& map);

// The key text of an entry as a number: "12", " -3 ", "+7"; nullopt otherwise.
std::optional<std::int32_t> ParseTemplateKey(std::string_view text);

// `text` without leading and trailing white space.
std::string_view TrimSpace(std::string_view text);
