#pragma once
// The tweener's storage: records in fixed-size chunks, so a record never moves once made.
// That is what lets a completion or a setter start new tweens while the tweener is calling
// it from inside a record. A finished record is first retired (no longer live, callbacks kept
// alive because one of them may be running), then released once the tweener is idle; only a
// released slot is reused, under a new generation so old handles cannot reach it.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/TweenRecord.h"

namespace engine {

class TweenPool {
 public:
  std::uint32_t size() const { return size_; }
  TweenRecord& operator[](std::uint32_t index) {
    return (*chunks_[index / ChunkSize])[index % ChunkSize];
  }
  const TweenRecord& operator[](std::uint32_t index) const {
    return (*chunks_[index / ChunkSize])[index % ChunkSize];
  }
  // A fresh live record, in a released slot when there is one.
  TweenRecord& Acquire();
  // The live record in `index` if it still has `generation`.
  TweenRecord* Find(std::uint32_t index, std::uint32_t generation);
  void Retire(TweenRecord& record);
  // Drops the callbacks of retired records and makes their slots reusable.
  void ReleaseRetired();

 private:
  static constexpr std::uint32_t ChunkSize = 128;
  using Chunk = std::array<TweenRecord, ChunkSize>;

  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> retired_;
  std::vector<std::uint32_t> releasing_;
  std::uint32_t size_ = 0;
  bool inRelease_ = false;
};

}  // namespace engine
