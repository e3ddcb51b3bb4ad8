#include "engine/scene/ComponentKind.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/scene/Component.h"

namespace engine {
namespace {

std::unordered_map<const std::type_info*, std::uint32_t>& Kinds() {
  static std::unordered_map<const std::type_info*, std::uint32_t> kinds;
  return kinds;
}

}  // namespace

std::uint32_t ComponentKind(const Component& component) {
  if (component.kind_ == 0) {
    auto& kinds = Kinds();
    // Numbered from 1 in the component, so 0 can mean not looked up yet.
    component.kind_ = kinds.try_emplace(&typeid(component), static_cast<std::uint32_t>(kinds.size())).first->second + 1;
  }
  return component.kind_ - 1;
}

std::size_t ComponentKindCount() { return Kinds().size(); }

}  // namespace engine
