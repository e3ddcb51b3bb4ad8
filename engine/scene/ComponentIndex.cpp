/*
 * Assigns type slots and rebuilds the shared list of components on active objects, which the
 * per-type answers are filtered from.
 */
#include "engine/scene/ComponentIndex.h"

#include <atomic>

#include "engine/scene/GameObject.h"

namespace engine {

std::size_t ComponentIndex::NewSlot() {
  // Shared by all indexes, so a type has the same slot in each.
  static std::atomic<std::size_t> next{0};
  return next++;
}

ComponentIndex::Answer& ComponentIndex::AnswerFor(std::size_t slot) {
  if (slot >= answers_.size()) answers_.resize(slot + 1);
  return answers_[slot];
}

void ComponentIndex::Refresh(const std::vector<Transform*>& roots, std::uint64_t version) {
  // Several types queried at one version share a single walk of the hierarchy.
  if (activeVersion_ == version) return;
  active_.clear();
  for (const Transform* root : roots) {
    root->gameObject().VisitDepthFirst(false, [this](const GameObject& object) {
      for (const auto& component : object.components()) {
        if (!component->isDestroying()) active_.push_back({component.get(), ComponentKind(*component)});
      }
      return true;
    });
  }
  activeVersion_ = version;
}

}  // namespace engine
