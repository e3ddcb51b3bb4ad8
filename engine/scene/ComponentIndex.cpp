#include "engine/scene/ComponentIndex.h"

#include <atomic>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/GameObject.h"

namespace engine {

std::size_t ComponentIndex::NewSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

ComponentIndex::Answer& ComponentIndex::AnswerFor(std::size_t slot) {
  if (slot >= answers_.size()) answers_.resize(slot + 1);
  return answers_[slot];
}

void ComponentIndex::Refresh(const std::vector<Transform*>& roots, std::uint64_t version) {
  if (activeVersion_ == version) return;
  active_.clear();
  for (const Transform* root : roots) {
    root->gameObject().VisitDepthFirst(false, [this](const GameObject& object) {
      for (const auto& component : object.components()) {
        if (!component->isDestroying()) active_.push_back({component.get(), KindOf(*component)});
      }
      return true;
    });
  }
  activeVersion_ = version;
}

namespace {

std::unordered_map<const std::type_info*, std::uint32_t>& Kinds() {
  static std::unordered_map<const std::type_info*, std::uint32_t> kinds;
  return kinds;
}

}  // namespace

std::uint32_t ComponentIndex::KindOf(const Component& component) {
  if (component.kind_ == 0) {
    auto& kinds = Kinds();
    // Numbered from 1 in the component, so 0 can mean not looked up yet.
    component.kind_ = kinds.try_emplace(&typeid(component), static_cast<std::uint32_t>(kinds.size())).first->second + 1;
  }
  return component.kind_ - 1;
}

std::size_t ComponentIndex::KindCount() { return Kinds().size(); }

}  // namespace engine
