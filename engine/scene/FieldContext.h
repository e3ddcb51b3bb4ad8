#pragma once
// What a field codec can reach while it works. Reading, it resolves "$ref" and "$asset" paths
// and records why a value was refused; cloning, it turns originals into their copies; writing,
// it turns objects back into paths.
//
// Reference paths: "Sockets/Socket3" is below the root of the tree being read ("" is that root
// itself); "/Canvas/Menu" starts at the top of the whole document (the scene file, or the
// template, whose only top object is its root), so scene objects can point at other roots.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/asset/Asset.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Scene;

class FieldReader {
 public:
  FieldReader(GameObject* root, const Scene* document, const AssetResolver* assets)
      : root_(root), document_(document), assets_(assets) {}

  // Null when nothing is at the path.
  GameObject* FindObject(std::string_view path) const;
  // Null when there is no resolver or it has nothing at the path.
  std::shared_ptr<Asset> FindAsset(std::string_view path) const;
  bool hasAssets() const { return assets_ && *assets_; }

  // Records why a value was refused; returns false so a codec can `return reader.Fail(...)`.
  bool Fail(std::string message);
  // Container codecs mark the element that failed, innermost first: "[2][0]".
  bool FailAt(std::size_t index);
  const std::string& error() const { return error_; }
  const std::string& location() const { return location_; }
  void Clear();

 private:
  GameObject* root_;
  const Scene* document_;
  const AssetResolver* assets_;
  std::string error_;
  std::string location_;
};

// Originals (objects, transforms, components) to their copies while trees are cloned. Filled
// first, then sorted once by Seal, then only looked up: a flat sorted list beats a hash map
// here (one allocation, no rehashing) for the few hundred entries of a board.
class CloneMap {
 public:
  void Add(const Object& original, Object& copy) { copies_.emplace_back(&original, &copy); }
  void Seal();
  // The copy of `original`, or `original` itself when it lies outside the copied trees.
  template <class T>
  T* Map(T* original) const {
    if (!original) return nullptr;
    Object* copy = Find(original);
    return copy ? static_cast<T*>(copy) : original;
  }

 private:
  Object* Find(const Object* original) const;
  std::vector<std::pair<const Object*, Object*>> copies_;
};

class FieldWriter {
 public:
  // Paths are written relative to `root`; objects outside it (or all, without one) as "/path".
  explicit FieldWriter(const GameObject* root = nullptr) : root_(root) {}
  std::string PathOf(const GameObject& object) const;

 private:
  const GameObject* root_;
};

}  // namespace engine
