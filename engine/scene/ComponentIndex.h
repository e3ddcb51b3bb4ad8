#pragma once
// What a scene's type queries remember between changes to its hierarchy: every component on
// an active object, depth-first in sibling order, and for each type asked for the ones that
// are of it. Whether a concrete class is a T is asked once per class and remembered
// (dynamic_cast walks the class tree comparing names, which adds up over thousands of
// components); the pointers handed out still come from dynamic_cast.
//
// Answers hold while the scene's hierarchy version stays the one they were made at.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/ComponentKind.h"

namespace engine {

class Component;
class Transform;

class ComponentIndex {
 public:
  // The components of type T (as const T*, type-erased) under `roots`, as of `version`.
  template <class T>
  const std::vector<const void*>& Of(const std::vector<Transform*>& roots, std::uint64_t version) {
    Answer& answer = AnswerFor(Slot<T>());
    if (answer.version == version) return answer.found;
    Refresh(roots, version);
    answer.found.clear();
    for (const Entry& entry : active_) {
      if (answer.isT.size() <= entry.kind) answer.isT.resize(ComponentKindCount(), Unknown);
      std::int8_t& isT = answer.isT[entry.kind];
      if (isT == Unknown) isT = dynamic_cast<const T*>(entry.component) ? Yes : No;
      if (isT == Yes) answer.found.push_back(dynamic_cast<const T*>(entry.component));
    }
    answer.version = version;
    return answer.found;
  }

 private:
  static constexpr std::int8_t Unknown = -1, No = 0, Yes = 1;
  struct Entry {
    const Component* component;
    std::uint32_t kind;  // a small number per concrete class
  };
  struct Answer {
    std::uint64_t version = 0;  // scene versions start at 1
    std::vector<const void*> found;
    std::vector<std::int8_t> isT;  // by kind
  };

  // A small number per queried type, handed out on first use.
  static std::size_t NewSlot();
  template <class T>
  static std::size_t Slot() {
    static const std::size_t slot = NewSlot();
    return slot;
  }
  Answer& AnswerFor(std::size_t slot);
  // Walks the hierarchy again unless the list is as of `version` already.
  void Refresh(const std::vector<Transform*>& roots, std::uint64_t version);

  std::vector<Entry> active_;
  std::uint64_t activeVersion_ = 0;
  std::vector<Answer> answers_;  // by Slot
};

}  // namespace engine
