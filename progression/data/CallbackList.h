#pragma once
// A multicast event: several screens follow the same store value, so one std::function is not
// enough. Handlers run in the order they were added. A raise calls the handlers present when it
// began: one added meanwhile waits for the next raise, one removed meanwhile is not called.
#include <functional>
#include <utility>
#include <vector>

template <class... Args> class CallbackList {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = int;

  // Adds a handler; the token removes it again.
  Token Add(Handler handler) {
    handlers.push_back({++lastToken, std::move(handler)});
    return lastToken;
  }
  void Remove(Token token) {
    for (auto& h : handlers)
      if (h.token == token) h.fn = nullptr;
  }
  void Clear() { handlers.clear(); }
  bool Empty() const {
    for (auto& h : handlers)
      if (h.fn) return false;
    return true;
  }
  // Raises the event; with no handler it does nothing.
  void operator()(Args... args) {
    ++raising;
    const size_t count = handlers.size();
    for (size_t i = 0; i < count; ++i) {
      auto fn = handlers[i].fn;  // a copy: the handler may remove itself or add others
      if (fn) fn(args...);
    }
    if (--raising == 0) std::erase_if(handlers, [](const Entry& e) { return !e.fn; });
  }

 private:
  struct Entry {
    Token token;
    Handler fn;
  };
  std::vector<Entry> handlers;
  Token lastToken = 0;
  int raising = 0;
};
