/*
 * Looks up a scene object by its full path or by the end of its path, with an optional "#N" to
 * choose among several. Find strips the number, walks the scene once and sorts the matches into
 * exact and ending ones; exact matches take precedence. A failed lookup returns null and explains
 * itself in why, which has to be a valid pointer; success leaves it untouched. NearestHint adds to
 * that message what the scene does hold near the wanted path.
 */
#include "game/script/ObjectFinder.h"

#include <charconv>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

// How many names a "not found" or "which one" message lists before it stops.
constexpr std::size_t kListed = 12;

std::string NameList(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size() && i < kListed; ++i) list += (i ? ", " : "") + names[i];
  if (names.size() > kListed) list += ", ... (" + std::to_string(names.size()) + " in all)";
  return list;
}

// Every live object, shown or hidden, depth-first over the roots in order.
template <class Visit>
void EachObject(const engine::Scene& scene, Visit&& visit) {
  for (const engine::Transform* root : scene.roots()) {
    root->gameObject().VisitDepthFirst(true, [&](const engine::GameObject& object) {
      // The walk hands out const objects while Find returns one that can be changed, so the const
      // is dropped here once for both callers.
      visit(const_cast<engine::GameObject&>(object));
      return true;
    });
  }
}

// For a path that names nothing: the deepest object its leading names do reach, and that
// object's children, so a misspelt last name shows the right ones.
std::string NearestHint(const engine::Scene& scene, std::string_view path) {
  std::string_view prefix = path;
  // Drops one trailing name per round: for "A/B/C" it tries "A/B", then "A". When no slash is
  // left, the loop ends and the roots are listed instead.
  while (true) {
    const std::size_t slash = prefix.rfind('/');
    if (slash == std::string_view::npos) break;
    prefix = prefix.substr(0, slash);
    std::vector<engine::GameObject*> found;
    EachObject(scene, [&](engine::GameObject& object) {
      // Compares the full path, so a hint is found only for a path written from its root, unlike
      // in Find, which also accepts path endings.
      if (object.path() == prefix) found.push_back(&object);
    });
    if (found.empty()) continue;
    std::vector<std::string> children;
    for (const engine::Transform* child : found.front()->transform().children()) {
      if (!child->gameObject().isDestroying()) children.push_back(child->gameObject().name());
    }
    if (children.empty()) return "; " + std::string(prefix) + " has no children";
    return "; " + std::string(prefix) + " holds " + NameList(children);
  }
  std::vector<std::string> roots;
  for (const engine::Transform* root : scene.roots()) {
    // Objects already being destroyed are left out here, as among the children above, so the hint
    // does not offer a name that is about to vanish.
    if (!root->gameObject().isDestroying()) roots.push_back(root->gameObject().name());
  }
  return "; the scene's roots are " + NameList(roots);
}

}  // namespace

engine::GameObject* ObjectFinder::Find(const engine::Scene& scene, std::string_view path, std::string* why) {
  const std::string written(path);
  // "path#N": the N-th object so named.
  std::size_t pick = 1;
  bool picked = false;
  // Searches for the last "#", and a path that ends in one keeps it as part of the name.
  if (const std::size_t hash = path.rfind('#'); hash != std::string_view::npos && hash + 1 < path.size()) {
    const std::string_view digits = path.substr(hash + 1);
    std::size_t number = 0;
    const auto [stop, status] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The text after "#" must be a number from 1 up and nothing else. "Lamp#2" picks the second
    // Lamp, while "Lamp#0" and "Lamp#2b" are looked up as names.
    if (status == std::errc() && stop == digits.data() + digits.size() && number >= 1) {
      pick = number;
      picked = true;
      path = path.substr(0, hash);
    }
  }
  // Tested after the number is cut off, since "#2" alone also leaves an empty path.
  if (path.empty()) {
    *why = "an empty path names no object";
    return nullptr;
  }
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The leading slash makes the ending start at a whole name: "Board/Lamp" matches
  // "Main/Board/Lamp" but not "Main/OldBoard/Lamp".
  const std::string tail = "/" + std::string(path);
  std::vector<engine::GameObject*> exact;
  std::vector<engine::GameObject*> ending;
  EachObject(scene, [&](engine::GameObject& object) {
    // The last name is compared first, so the full path is built only for objects that can still
    // match.
    if (object.name() != last) return;
    const std::string full = object.path();
    if (full == path) {
      exact.push_back(&object);
    } else if (full.size() > tail.size() && full.compare(full.size() - tail.size(), tail.size(), tail) == 0) {
      ending.push_back(&object);
    }
  });
  // Once there is an exact match, the ending matches are ignored, even when N is too large.
  // Several exact matches without a number give the first in walk order.
  if (!exact.empty()) {
    if (pick <= exact.size()) return exact[pick - 1];
    *why = "there is no " + written + ": " + std::to_string(exact.size()) + " object" +
           (exact.size() == 1 ? " is" : "s are") + " named " + std::string(path);
    return nullptr;
  }
  if (ending.empty()) {
    *why = "there is no object " + written + NearestHint(scene, path);
    return nullptr;
  }
  // An ending shared by several objects is refused unless a number was written. That is why picked
  // exists: pick is 1 both for "Lamp" and for "Lamp#1", yet only the second makes a choice.
  if (ending.size() > 1 && !picked) {
    std::vector<std::string> paths;
    for (const engine::GameObject* object : ending) paths.push_back(object->path());
    *why = written + " names " + std::to_string(ending.size()) + " objects (" + NameList(paths) +
           "); give more of the path";
    return nullptr;
  }
  if (pick <= ending.size()) return ending[pick - 1];
  *why = "there is no " + written + ": " + std::to_string(ending.size()) + " object" +
         (ending.size() == 1 ? "'s" : "s'") + " path ends with " + std::string(path);
  return nullptr;
}
