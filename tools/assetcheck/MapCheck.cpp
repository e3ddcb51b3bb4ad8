/*
 * Walks the campaign's maps in number order and reports what would stop each from being built. A
 * map goes through stages: read the text, parse it, register its template table, check that each
 * registered path is a template, then look up the templates its objects use. A failure to read or
 * parse ends that map; later stages report and carry on. The shelf must be loaded before Run,
 * since board detection inspects its copies.
 */
#include "tools/assetcheck/MapCheck.h"

#include <optional>

#include "engine/asset/TemplateReader.h"
#include "game/board/LevelController.h"
#include "game/core/Const.h"
#include "game/level/MapFile.h"
#include "game/level/MapPlacement.h"
#include "game/level/TemplateTable.h"

namespace {

// The app's data folder is the folder "Data" of the asset root (the application's set-up).
constexpr std::string_view kDataFolder = "Data";

std::string KeyList(const LevelControllerEnvironment& map) {
  std::string keys;
  for (const auto& [key, path] : map.dicts) keys += (keys.empty() ? "" : ", ") + std::to_string(key);
  return keys.empty() ? "none" : keys;
}

// The text after "<file>: " when the message starts with it.
std::string WithoutFile(const std::string& message, const std::string& file) {
  const std::string prefix = file + ": ";
  return message.starts_with(prefix) ? message.substr(prefix.size()) : message;
}

}  // namespace

std::string MapCheck::MapFile(int number) {
  std::string path = MapPath(number);  // "/Map/default/7.txt"
  // The folder is joined with its own slash, so keeping this one would give
  // "Data//Map/default/7.txt" in every report.
  if (path.starts_with('/')) path.erase(0, 1);
  return std::string(kDataFolder) + "/" + path;
}

void MapCheck::Run() {
  for (int number = 1; number <= Const::TOTAL_LEVEL; ++number) CheckMap(number);
}

void MapCheck::CheckMap(int number) {
  const std::string file = MapFile(number);
  std::string why;
  const std::optional<std::string> text = engine::ReadTextFile(root_.root() / file, &why);
  if (!text) {
    problems_.Add(file, "", "missing: map " + std::to_string(number) + " of the campaign cannot be read");
    return;
  }
  std::optional<LevelControllerEnvironment> map = ParseMap(*text, &why, file);
  if (!map) {
    problems_.Add(file, "", WithoutFile(why, file));
    return;
  }
  ++mapsRead_;

  // Drops messages left from earlier work, so the first entry that fails is not given someone
  // else's reason.
  root_.log().Take();
  const std::vector<std::string> entries = TemplateEntries(map->ds);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (RegisterTemplateEntry(*map, entries[i], i + 1)) continue;
    std::string reason = "is malformed";
    // The newest message wins, and "is malformed" stands when nothing was logged. Entries are
    // numbered from 1, so index 0 is reported as "ds entry 1".
    for (const engine::LogMessage& message : root_.log().Take()) reason = message.text;
    problems_.Add(file, "ds entry " + std::to_string(i + 1), reason);
  }
  if (entries.empty()) problems_.Add(file, "ds", "the template table is empty");

  for (const auto& [key, written] : map->dicts) {
    const std::string path(TrimSpace(written));
    const std::string where = "ds key " + std::to_string(key);
    if (root_.FileFor(path, engine::AssetKind::Template)) continue;
    bool otherKind = false;
    // The path did not resolve as a template; trying the other kinds tells a wrong reference apart
    // from a missing file. The first kind that resolves is reported and ends the search.
    for (engine::AssetKind kind : {engine::AssetKind::AudioClip, engine::AssetKind::Sprite,
                                   engine::AssetKind::MaterialTable}) {
      if (const auto found = root_.FileFor(path, kind)) {
        problems_.Add(file, where, "'" + path + "' is " + *found + ", not a template");
        otherKind = true;
        break;
      }
    }
    if (!otherKind) problems_.Add(file, where, "no template at '" + path + "'");
  }

  bool buildsBoard = false;
  bool unreadable = false;
  for (std::size_t i = 0; i < map->objs.size(); ++i) {
    const std::int32_t key = map->objs[i].k;
    const auto registered = map->dicts.find(key);
    if (registered == map->dicts.end()) {
      problems_.Add(file, "objs[" + std::to_string(i) + "].k",
                    "key " + std::to_string(key) + " is not in the ds table (keys " + KeyList(*map) + ")");
      continue;
    }
    // Null covers both a path with no template and a template that failed to load. Only the second
    // sets `unreadable`, which holds back the "no board" report below, because the template that
    // could not be inspected may be the board.
    const CheckedTree* made = shelf_.Find(TrimSpace(registered->second));
    // A template that is there but does not load is reported under its own file.
    if (!made && root_.FileFor(TrimSpace(registered->second), engine::AssetKind::Template)) unreadable = true;
    if (made && made->copy->GetComponent<LevelController>()) {
      buildsBoard = true;
      boards_.insert(made->path);
    }
  }
  root_.log().Take();
  if (map->objs.empty()) {
    problems_.Add(file, "objs", "the map builds nothing");
  } else if (!buildsBoard && !unreadable) {
    problems_.Add(file, "objs", "no object of the map is a board (a template with a LevelController)");
  }
}
