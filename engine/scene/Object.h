#pragma once
// The base of everything that lives in a scene (objects and their components), and the safe
// handle to it. An object carries a shared lifeline; a Ref holds the lifeline, so it reads as
// none once the object's memory is freed instead of dangling.
#include <memory>

namespace engine {

class Object;

struct Lifeline {
  Object* object;  // null once the object is freed
};

class Object {
 public:
  Object() : life_(std::make_shared<Lifeline>(Lifeline{this})) {}
  virtual ~Object() { life_->object = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<Lifeline>& lifeline() const { return life_; }
  // Destroy was called: the object has left every query and is freed at the end of the frame.
  bool isDestroying() const { return destroying_; }

 protected:
  void MarkDestroying() { destroying_ = true; }

 private:
  std::shared_ptr<Lifeline> life_;
  bool destroying_ = false;
};

// A handle to a scene object or component. Reads as none once its target is freed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : life_(target ? target->lifeline() : nullptr), target_(target) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return life_ && life_->object ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // True when this handle was set and its target has been freed since.
  bool expired() const { return life_ && !life_->object; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  std::shared_ptr<Lifeline> life_;
  T* target_ = nullptr;
};

}  // namespace engine
