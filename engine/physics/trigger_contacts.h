#pragma once
// The set of trigger pairs in contact, and the enter and exit events its changes make.
#include <functional>
#include <utility>
#include <vector>

#include "platform/physics.h"

namespace engine {

class TriggerContacts {
 public:
  using Pair = std::pair<ColliderId, ColliderId>;  // (trigger, other)
  using UserDataOf = std::function<void*(ColliderId)>;

  explicit TriggerContacts(UserDataOf userDataOf) : userDataOf_(std::move(userDataOf)) {}

  // Makes `touching` the contact set: pairs no longer in it are left, new ones entered.
  void Update(std::vector<Pair> touching);
  // Leaves every pair of a collider at once (it is being disabled or destroyed).
  void Leave(ColliderId id);
  // Whether a pair is in contact now.
  bool Touching(ColliderId trigger, ColliderId other) const;
  // The events queued since the last call.
  std::vector<TriggerEvent> Take();

 private:
  void Queue(TriggerEvent::Kind kind, const Pair& pair);

  UserDataOf userDataOf_;
  std::vector<Pair> contacts_;  // sorted
  std::vector<TriggerEvent> events_;
};

}  // namespace engine
