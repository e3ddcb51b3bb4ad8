#pragma once
// dynamic_cast for components, for lookups over many of them (hit tests walk every object on
// screen, GetComponent every component of an object): whether a concrete class is a T is found
// out once, with dynamic_cast (which walks the class tree comparing names), and remembered from
// then on by the class's ComponentKind. Scenes are used from one thread, like the kinds; the
// answers are not kept per thread either, since a thread-local table for every T looked up
// filled the threads' static TLS (and the leak checker then misread the GL driver's).
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentKind.h"

namespace engine {

// `component` as a T (or a class derived from it), or null; as dynamic_cast<T*>.
template <class T>
T* ComponentAs(Component* component) {
  static_assert(std::is_base_of_v<Component, T>, "ComponentAs is for component classes");
  // By concrete class: -1 not asked yet, 0 not a T, 1 a T.
  static std::vector<std::int8_t> known;
  if (!component) return nullptr;
  const std::uint32_t kind = ComponentKind(*component);
  if (kind >= known.size()) known.resize(static_cast<std::size_t>(kind) + 1, -1);
  std::int8_t& isT = known[kind];
  if (isT < 0) isT = dynamic_cast<T*>(component) ? 1 : 0;
  return isT ? static_cast<T*>(component) : nullptr;
}

template <class T>
const T* ComponentAs(const Component* component) {
  return ComponentAs<T>(const_cast<Component*>(component));
}

}  // namespace engine
