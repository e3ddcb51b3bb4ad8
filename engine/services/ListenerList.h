#pragma once
// The listeners of one notification, called in the order they were added. A listener may add
// or remove listeners (itself included) while the notification runs: a removed one is not
// called again, even later in the same notification, and one added during it is first called
// by the next notification.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

template <class... Args>
class ListenerList {
 public:
  using Listener = std::function<void(const Args&...)>;

  ListenerId Add(Listener listener) {
    const ListenerId id = nextId_++;
    entries_.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
  }
  // False when no listener has that id (removed already, or never added here).
  bool Remove(ListenerId id) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].id != id || !entries_[i].call) continue;
      if (depth_ > 0) {
        entries_[i].call = nullptr;  // erased once the notification is over
        holes_ = true;
      } else {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      }
      return true;
    }
    return false;
  }
  std::size_t size() const {
    std::size_t live = 0;
    for (const Entry& entry : entries_) live += entry.call ? 1 : 0;
    return live;
  }

  void Notify(const Args&... args) {
    Depth scope(*this);
    const std::size_t count = entries_.size();  // later additions wait for the next one
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
      // A copy of the handle keeps the function alive should it remove itself while it runs.
      const std::shared_ptr<Listener> call = entries_[i].call;
      if (call) (*call)(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<Listener> call;  // null once removed during a notification
  };
  // Counts nested notifications and drops removed entries when the outermost one ends, also
  // when a listener throws.
  class Depth {
   public:
    explicit Depth(ListenerList& list) : list_(list) { ++list_.depth_; }
    ~Depth() {
      if (--list_.depth_ > 0 || !list_.holes_) return;
      std::erase_if(list_.entries_, [](const Entry& entry) { return !entry.call; });
      list_.holes_ = false;
    }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;

   private:
    ListenerList& list_;
  };

  std::vector<Entry> entries_;
  ListenerId nextId_ = 1;
  int depth_ = 0;
  bool holes_ = false;
};

}  // namespace engine
