/*
 * Resolves "$ref" and "$asset" paths for the codecs, keeps the error of a failed read, and turns
 * objects back into paths. PathOf marks an object outside the root with a leading slash, which
 * sends FindObject to the document instead of the root. A CloneMap must be sealed after its last
 * entry and before Find, whose binary search needs sorted pairs.
 */
#include "engine/scene/FieldContext.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

GameObject* FieldReader::FindObject(std::string_view path) const {
  if (path.starts_with('/')) {
    return document_ ? document_->Find(path.substr(1)) : nullptr;
  }
  if (!root_) return nullptr;
  Transform* found = root_->transform().Find(path);
  return found ? &found->gameObject() : nullptr;
}

std::shared_ptr<Asset> FieldReader::FindAsset(std::string_view path) const {
  if (!hasAssets()) return nullptr;
  return (*assets_)(path);
}

bool FieldReader::Fail(std::string message) {
  error_ = std::move(message);
  return false;
}

// Called from the inner array outwards, so each index goes in front: a failure first gives "[2]",
// then "[1][2]".
bool FieldReader::FailAt(std::size_t index) {
  // Appends rather than "[" + text: g++ 12 warns wrongly (-Wrestrict) on that form at -O3.
  std::string mark(1, '[');
  mark += std::to_string(index);
  mark += ']';
  location_.insert(0, mark);
  return false;
}

// Needed before a reader is used again after a failure: Fail replaces the message, but FailAt only
// adds to location_.
void FieldReader::Clear() {
  error_.clear();
  location_.clear();
}

void CloneMap::Seal() {
  std::sort(copies_.begin(), copies_.end(),
            [](const auto& a, const auto& b) { return std::less<const Object*>()(a.first, b.first); });
}

Object* CloneMap::Find(const Object* original) const {
  const auto found = std::lower_bound(
      copies_.begin(), copies_.end(), original,
      [](const auto& entry, const Object* key) { return std::less<const Object*>()(entry.first, key); });
  return found != copies_.end() && found->first == original ? found->second : nullptr;
}

// Climbs from the object and joins the names in reverse: Socket3 under Sockets under the root
// gives "Sockets/Socket3". The root itself gives an empty path.
std::string FieldWriter::PathOf(const GameObject& object) const {
  std::vector<const std::string*> names;
  for (const Transform* up = &object.transform(); up; up = up->parent()) {
    if (root_ && &up->gameObject() == root_) {
      std::string path;
      for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!path.empty()) path += '/';
        path += **name;
      }
      return path;
    }
    names.push_back(&up->gameObject().name());
  }
  std::string scenePath(1, '/');
  scenePath += object.path();
  return scenePath;
}

}  // namespace engine
