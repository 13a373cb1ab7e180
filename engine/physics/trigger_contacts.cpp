/*
 * Compares each new list of touching pairs with the previous one and queues the differences as
 * events until Take hands them over. The stored pairs stay sorted and unique, which both the set
 * differences and the binary search rely on.
 */
#include "engine/physics/trigger_contacts.h"

#include <algorithm>
#include <iterator>

namespace engine {

void TriggerContacts::Update(std::vector<Pair> touching) {
  std::sort(touching.begin(), touching.end());
  touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
  std::vector<Pair> left, entered;
  std::set_difference(contacts_.begin(), contacts_.end(), touching.begin(), touching.end(),
                      std::back_inserter(left));
  std::set_difference(touching.begin(), touching.end(), contacts_.begin(), contacts_.end(),
                      std::back_inserter(entered));
  // With (1,2),(1,3) stored and (1,3),(1,4) touching, this queues an exit for (1,2), then an enter
  // for (1,4).
  for (const Pair& pair : left) Queue(TriggerEvent::Kind::Exit, pair);
  for (const Pair& pair : entered) Queue(TriggerEvent::Kind::Enter, pair);
  contacts_ = std::move(touching);
}

void TriggerContacts::Leave(ColliderId id) {
  auto involves = [id](const Pair& pair) { return pair.first == id || pair.second == id; };
  for (const Pair& pair : contacts_) {
    if (involves(pair)) Queue(TriggerEvent::Kind::Exit, pair);
  }
  // remove_if keeps the remaining pairs in order, so the list needs no new sort.
  contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(), involves), contacts_.end());
}

bool TriggerContacts::Touching(ColliderId trigger, ColliderId other) const {
  return std::binary_search(contacts_.begin(), contacts_.end(), Pair{trigger, other});
}

std::vector<TriggerEvent> TriggerContacts::Take() { return std::exchange(events_, {}); }

void TriggerContacts::Queue(TriggerEvent::Kind kind, const Pair& pair) {
  TriggerEvent event;
  event.kind = kind;
  event.trigger = pair.first;
  event.other = pair.second;
  // User data is looked up when the event is queued, not when it is taken.
  event.triggerUserData = userDataOf_(pair.first);
  event.otherUserData = userDataOf_(pair.second);
  events_.push_back(event);
}

}  // namespace engine
