/*
 * Collects one line of explanation for each map entry that placed nothing and joins them into a
 * single error when the map turns out to have no board. Skipped is called during the build and
 * NoBoard after it, since the number of placed objects is worked out from the notes taken so far.
 */
#include "game/level/MapBuildReport.h"

#include <utility>

#include "game/level/TemplateTable.h"

void MapBuildReport::Skipped(const LevelControllerEnvironment& map, std::size_t index, MapPaths paths) {
  if (index >= map.objs.size()) return;
  const std::int32_t key = map.objs[index].k;
  const std::string entry = "objs[" + std::to_string(index) + "]";
  const auto found = map.dicts.find(key);
  if (found == map.dicts.end()) {
    skipped_.push_back(entry + " has key " + std::to_string(key) + ", which its template table does not hold");
    return;
  }
  std::string path = found->second;
  // Cleaned and trimmed in the same order as MapTemplatePath does it, so the message shows the
  // path that was looked up.
  if (paths == MapPaths::StripEditorPrefix) path = StripEditorPrefix(std::move(path));
  skipped_.push_back(entry + " (key " + std::to_string(key) + ") names '" + std::string(TrimSpace(path)) +
                     "', which is no template");
}

std::string MapBuildReport::NoBoard(std::int32_t number, std::size_t objects) const {
  std::string why;
  for (const std::string& each : skipped_) why += (why.empty() ? "" : "; ") + each;
  // With 3 objects and 1 note, 2 were placed. The comparison keeps the unsigned subtraction from
  // wrapping when there are more notes than objects.
  const std::size_t placed = objects > skipped_.size() ? objects - skipped_.size() : 0;
  if (objects == 0) {
    why = "it lists no objects";
  } else if (placed > 0) {
    const std::string what = placed == 1 ? "the 1 object it placed carries no LevelController"
                                         : "none of the " + std::to_string(placed) +
                                               " objects it placed carries a LevelController";
    why += (why.empty() ? "" : "; ") + what;
  }
  return "Map " + std::to_string(number) + " places no board: " + why;
}
