/*
 * Keeps lists of callbacks by event name and runs a name's list when an animation clip raises that
 * event.
 */
#include "characters/model/AnimationEventTriggerVesmar.h"

#include <algorithm>

#include "platform/component_registry.h"

HIDEOUT_COMPONENT(AnimationEventTriggerVesmar) {}

void AnimationEventTriggerVesmar::ClearEvents() { events.clear(); }

int AnimationEventTriggerVesmar::RegisterEvent(const std::string& eventName, Callback callback) {
  // One counter serves all names and ClearEvents does not reset it, so an old token cannot match a
  // later registration.
  int token = nextToken++;
  events[eventName].push_back(Entry{token, std::move(callback)});
  return token;
}

void AnimationEventTriggerVesmar::UnregisterEvent(const std::string& eventName, int token) {
  auto it = events.find(eventName);
  if (it == events.end()) return;
  auto& list = it->second;
  list.erase(std::remove_if(list.begin(), list.end(), [token](const Entry& e) { return e.token == token; }),
             list.end());
}

// Because a copy is run, a callback removed by an earlier one in the same event is still called
// this time, and one added meanwhile waits for the next event.
void AnimationEventTriggerVesmar::PatchEvent(const std::string& eventName) {
  auto it = events.find(eventName);
  if (it == events.end() || it->second.empty()) return;
  // A callback may register or clear events (a weapon change re-binds them): run a copy.
  std::vector<Entry> list = it->second;
  for (auto& e : list)
    if (e.callback) e.callback();
}
