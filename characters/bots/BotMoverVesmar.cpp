#include "characters/bots/BotMoverVesmar.h"

#include <glm/geometric.hpp>

#include "platform/component_registry.h"
#include "platform/navigation_components.h"
#include "platform/random.h"

void BotMoverVesmar::Update() {
  bool moving = navMeshAgent && glm::length(navMeshAgent->Velocity()) > MOVING_SPEED;
  if (moving != isMoving) {
    isMoving = moving;
    // Copies: a handler may subscribe or unsubscribe while the list is walked.
    auto handlers = moving ? OnStartMove : OnStopMove;
    for (auto& h : handlers)
      if (h) h();
  }
}

void BotMoverVesmar::SetDestination(const Vector3& targetPosition) {
  if (navMeshAgent) navMeshAgent->SetDestination(targetPosition);
}

bool BotMoverVesmar::MoveToRandomPosition() {
  if (!navMeshAgent) return false;
  Vector3 point = transform->Position() + Random::InsideUnitSphere() * walkRadius;
  std::optional<Vector3> hit = NavMesh::SamplePosition(point, walkRadius);
  // No mesh point near the draw: keep the current path; the next timed draw tries again.
  if (!hit) return false;
  return navMeshAgent->SetDestination(*hit);
}

Vector3 BotMoverVesmar::GetReachablePosition(const Vector3& position) const {
  return NavMesh::SamplePosition(position, walkRadius).value_or(position);
}

void BotMoverVesmar::UpdateMoveSpeed(float speed) {
  // The agent keeps the speed while it is disabled and applies it when it is created again.
  if (navMeshAgent) navMeshAgent->SetSpeed(speed);
}

void BotMoverVesmar::OnPause() { StopMove(); }

void BotMoverVesmar::RegisterFields(ComponentType& type) {
  type.Field("walkRadius", &BotMoverVesmar::walkRadius).Field("drawGizmos", &BotMoverVesmar::drawGizmos);
}

HIDEOUT_COMPONENT(BotMoverVesmar) { BotMoverVesmar::RegisterFields(type); }
