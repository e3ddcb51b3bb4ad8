#pragma once
// An allocator for buffers that a reader fills itself: growing a vector with it leaves the new
// elements as they are instead of clearing them first. A sound's samples and a file's bytes are
// written over at once, and clearing them first doubled what reading them costs.
#include <memory>
#include <new>
#include <utility>

namespace engine {

template <class T>
struct FilledByReader : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = FilledByReader<U>;
  };
  FilledByReader() = default;
  template <class U>
  FilledByReader(const FilledByReader<U>&) {}
  template <class U>
  void construct(U* at) {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

}  // namespace engine
