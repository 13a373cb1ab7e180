#pragma once
// Owns every tween: a slot table that handles index (a generation per slot tells a reused slot
// from the tween a handle named), and the list of top-level tweens advanced each frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/tween_core.h"

namespace engine {

class TweenManager {
 public:
  static TweenManager& Get();

  // Takes a new tween and answers its handle.
  TweenRef Add(std::unique_ptr<TweenCore> core);
  // The live tween a handle names; null once it has ended.
  TweenCore* Find(const TweenRef& ref) const;
  TweenRef RefOf(const TweenCore* core) const;

  void Update(float scaledDelta, float unscaledDelta);
  // Kills (or completes) every top-level tween `match` accepts; answers how many.
  int KillWhere(const std::function<bool(const TweenCore&)>& match, bool complete);
  // Kills one tween, completing it first when asked; reports a callback that throws.
  void KillCore(TweenCore* core, bool complete);
  int ActiveCount() const;

  void Report(const std::string& message) const;
  void SetErrorHandler(std::function<void(const std::string&)> handler) { errorHandler = std::move(handler); }
  Ease defaultEase = Ease::OutQuad;

  // Runs `step`, which may run user callbacks: a callback throwing out of it is reported and ends
  // `core`, and tweens ended meanwhile are freed only once no step is running.
  template <class F> void Guard(TweenCore* core, F&& step) {
    ++depth;
    try {
      step();
    } catch (...) {
      Fail(core);
    }
    --depth;
    CompactIfIdle();
  }

 private:
  struct Slot {
    std::unique_ptr<TweenCore> core;
    uint32_t generation = 1;
  };

  void Fail(TweenCore* core);
  // Drops ended and nested tweens from the list and frees the ended ones, unless the manager
  // is inside an update or a kill (tweens still on the stack must stay alive).
  void CompactIfIdle();
  void Compact();
  void Free(TweenCore* core);

  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 names no tween
  std::vector<uint32_t> freeSlots;
  std::vector<TweenCore*> active;
  std::vector<TweenCore*> ended;  // scratch for Compact
  bool updating = false;
  int depth = 0;  // updates, kills and compactions in progress
  bool dirty = false;  // something ended since the last Compact
  std::function<void(const std::string&)> errorHandler;
};

}  // namespace engine
