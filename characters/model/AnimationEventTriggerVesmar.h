#pragma once
// Receives the named events of the animation clips ("Attack", "EndAttack") and calls the
// callbacks registered under each name, in registration order.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/animation.h"

class AnimationEventTriggerVesmar : public Component, public IAnimationEventReceiver {
 public:
  using Callback = std::function<void()>;
  struct Entry {
    int token;
    Callback callback;
  };
  std::map<std::string, std::vector<Entry>, std::less<>> events;

  void ClearEvents();
  // Appends callback to the list of name; answers a token for UnregisterEvent.
  int RegisterEvent(const std::string& eventName, Callback callback);
  // Removes the callback registered under that token, if still there.
  void UnregisterEvent(const std::string& eventName, int token);
  // The receiver the clips call: runs the callbacks of the name, if any.
  void PatchEvent(const std::string& eventName);

  void OnAnimationEvent(const std::string& name) override { PatchEvent(name); }

 private:
  int nextToken = 1;
};
