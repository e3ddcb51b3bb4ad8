#pragma once
// A small number for each concrete component class, handed out the first time a component of
// it asks and remembered in the component, so type tests can keep their answers in arrays by
// class instead of asking dynamic_cast (which walks the class tree comparing names) again.
// Scenes are used from one thread, and so are these numbers.
#include <cstddef>
#include <cstdint>

namespace engine {

class Component;

// The number of `component`'s concrete class, from 0.
std::uint32_t ComponentKind(const Component& component);
// How many classes have a number so far.
std::size_t ComponentKindCount();

}  // namespace engine
