#pragma once
// Base of bot movement: owns the bot's navigation agent and the knock-back stop.
#include <functional>

#include "platform/math.h"
#include "platform/scene.h"

class NavMeshAgent;

class NavMeshAgentControllerVesmar : public Component {
 public:
  // Knock-back keeps the agent off for this long (real seconds, ignoring the time scale).
  static constexpr float KNOCK_BACK_SECONDS = 2.0f;

  NavMeshAgent* navMeshAgent = nullptr;  // the engine agent on the same object

  void Awake() override;

  // Enables or disables the agent; an enabled agent is warped to the bot's current position.
  void Active(bool isActive);
  // Destination = own position.
  virtual void StopMove();
  // Pushes the bot away from `agent`, then stands it still for 2 s and calls `finish`.
  void KnockBack(Transform* agent, float range, std::function<void()> finish);
  // Where a push along `direction` by `range` ends: the candidate, or 1 m short of a mesh edge.
  Vector3 GetKnockBackPosition(Vector3 direction, float range) const;
  // A knock-back stop is running.
  bool IsKnockingBack() const { return knockingBack; }

 protected:
  bool knockingBack = false;
};
