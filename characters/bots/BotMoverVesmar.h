#pragma once
// Thin layer over the navigation agent: destinations, random wandering points, speed, and the
// moving / stopped notifications that drive a bot's animation and footsteps.
#include <functional>
#include <vector>

#include "characters/bots/NavMeshAgentControllerVesmar.h"

class BotMoverVesmar : public NavMeshAgentControllerVesmar {
 public:
  // An agent slower than this (m/s) counts as stopped.
  static constexpr float MOVING_SPEED = 0.1f;

  float walkRadius = 20;  // radius of random destinations and of position sampling (authored)
  bool drawGizmos = false;
  std::vector<std::function<void()>> OnStopMove;   // moving -> stopped
  std::vector<std::function<void()>> OnStartMove;  // stopped -> moving
  bool isMoving = false;

  void Update() override;

  // The agent's destination.
  void SetDestination(const Vector3& targetPosition);
  // A random mesh point within walkRadius becomes the destination; false when the search found
  // none (the agent then keeps its current path).
  bool MoveToRandomPosition();
  // The nearest mesh point within walkRadius of `position` (`position` itself when none).
  Vector3 GetReachablePosition(const Vector3& position) const;
  // Sets the agent's speed, kept for when a disabled agent is created again.
  void UpdateMoveSpeed(float speed);
  // Destination = own position.
  void OnPause();

  static void RegisterFields(class ComponentType& type);
};
