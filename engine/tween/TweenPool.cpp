#include "engine/tween/TweenPool.h"

#include <memory>
#include <utility>

namespace engine {

TweenRecord& TweenPool::Acquire() {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    if (size_ % ChunkSize == 0) chunks_.push_back(std::make_unique<Chunk>());
    index = size_++;
  }
  TweenRecord& record = (*this)[index];
  const std::uint32_t generation = record.generation;
  std::destroy_at(&record);  // its callbacks went at release; this resets the rest
  std::construct_at(&record);
  record.index = index;
  record.generation = generation;
  record.live = true;
  return record;
}

TweenRecord* TweenPool::Find(std::uint32_t index, std::uint32_t generation) {
  if (index >= size_) return nullptr;
  TweenRecord& record = (*this)[index];
  return record.live && record.generation == generation ? &record : nullptr;
}

void TweenPool::Retire(TweenRecord& record) {
  if (!record.live) return;
  record.live = false;
  retired_.push_back(record.index);
}

void TweenPool::ReleaseRetired() {
  // Destroying a callback can run arbitrary code (captured objects' destructors) that reaches
  // the tweener again; the outer call keeps draining what such code retires.
  if (inRelease_) return;
  inRelease_ = true;
  while (!retired_.empty()) {
    releasing_.swap(retired_);
    for (const std::uint32_t index : releasing_) {
      TweenRecord& record = (*this)[index];
      // Moved out first so the slot is consistent before any captured destructor runs.
      ValueAccessor access = std::exchange(record.access, std::monostate{});
      std::function<void()> onComplete = std::exchange(record.onComplete, nullptr);
      std::shared_ptr<Lifeline> guard = std::exchange(record.guard, nullptr);
      record.transform = nullptr;
      ++record.generation;
      free_.push_back(index);
    }
    releasing_.clear();
  }
  inRelease_ = false;
}

}  // namespace engine
