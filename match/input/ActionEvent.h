#pragma once
// A class-wide event with several subscribers: each subscriber adds its callback and keeps the
// returned id to remove it again. Raising with no subscriber does nothing. A callback may add or
// remove subscribers while the event is raised; the change takes effect from the next raise.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <class... Args> class ActionEvent {
 public:
  using Callback = std::function<void(Args...)>;
  using Id = uint64_t;  // 0 is never an id

  Id Add(Callback callback) {
    if (!callback) return 0;
    Id id = ++lastId;
    subscribers.push_back({id, std::move(callback)});
    return id;
  }
  void Remove(Id id) {
    for (auto it = subscribers.begin(); it != subscribers.end(); ++it)
      if (it->id == id) {
        subscribers.erase(it);
        return;
      }
  }
  void Clear() { subscribers.clear(); }
  bool Empty() const { return subscribers.empty(); }
  size_t Count() const { return subscribers.size(); }

  void Invoke(Args... args) const {
    // A copy, so subscribers may change the list from inside a callback.
    auto current = subscribers;
    for (auto& s : current) s.callback(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Subscriber {
    Id id;
    Callback callback;
  };
  std::vector<Subscriber> subscribers;
  Id lastId = 0;
};
