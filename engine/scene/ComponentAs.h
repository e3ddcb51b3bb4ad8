#pragma once
// dynamic_cast for components, for passes over many of them (hit tests walk every object on
// screen): whether a concrete class is a T is found out once per thread, with dynamic_cast
// (which walks the class tree comparing names), and remembered from then on.
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/Component.h"

namespace engine {

// `component` as a T (or a class derived from it), or null; as dynamic_cast<T*>.
template <class T>
T* ComponentAs(Component* component) {
  static_assert(std::is_base_of_v<Component, T>, "ComponentAs is for component classes");
  thread_local std::unordered_map<const std::type_info*, bool> known;
  if (!component) return nullptr;
  const auto found = known.try_emplace(&typeid(*component), false);
  if (found.second) found.first->second = dynamic_cast<T*>(component) != nullptr;
  return found.first->second ? static_cast<T*>(component) : nullptr;
}

template <class T>
const T* ComponentAs(const Component* component) {
  return ComponentAs<T>(const_cast<Component*>(component));
}

}  // namespace engine
