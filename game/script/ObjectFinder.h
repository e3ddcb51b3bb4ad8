#pragma once
// Finds the object a script line names by its path of names from a scene root, as the state
// dump writes paths ("Canvas/Menu(Clone)/Panel/Play"), shown or hidden:
//   - a whole path from a root names the first object with that path, depth-first;
//   - a path that starts at no root names the one object whose path ends with it
//     ("GameManager" finds "Managers/GameManager"); more than one is an error naming them;
//   - "#N" at the end picks the N-th of the objects so named (the dump's "path#2").
// Objects being destroyed are never found.
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class ObjectFinder {
 public:
  // Null, with `why` saying what is there instead, when the path names no object.
  static engine::GameObject* Find(const engine::Scene& scene, std::string_view path, std::string* why);
};
