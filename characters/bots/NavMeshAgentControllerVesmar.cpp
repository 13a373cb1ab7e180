/*
 * Switches a bot's navigation agent on and off and runs the timed knock-back stop. KnockBack
 * disables the agent, and a delayed step restores its speeds, enables it, warps it to the bot and
 * only then reports back to the caller.
 */
#include "characters/bots/NavMeshAgentControllerVesmar.h"

#include <glm/geometric.hpp>

#include "platform/component_registry.h"
#include "platform/navigation_components.h"

void NavMeshAgentControllerVesmar::Awake() { navMeshAgent = GetComponent<NavMeshAgent>(); }

void NavMeshAgentControllerVesmar::Active(bool isActive) {
  if (!navMeshAgent) return;
  navMeshAgent->SetEnabled(isActive);
  // The transform may have been moved while the agent was off, so the agent is brought to it
  // rather than resuming from its old place.
  if (isActive) navMeshAgent->Warp(transform->Position());
}

void NavMeshAgentControllerVesmar::StopMove() {
  if (navMeshAgent) navMeshAgent->SetDestination(transform->Position());
}

void NavMeshAgentControllerVesmar::KnockBack(Transform* agent, float range, std::function<void()> finish) {
  if (!navMeshAgent || !agent) {
    // The caller still gets its callback when nothing can be pushed; BotVesmar relies on it to
    // leave its knock-back state.
    if (finish) finish();
    return;
  }
  Vector3 direction = transform->Position() - agent->Position();
  navMeshAgent->SetDestination(GetKnockBackPosition(direction, range));
  // Read before they are overwritten below and captured by value, so the delayed step can restore
  // them.
  float oldSpeed = navMeshAgent->speed;
  float oldAngular = navMeshAgent->angularSpeed;
  navMeshAgent->SetSpeed(1000);
  navMeshAgent->SetAngularSpeed(0);
  navMeshAgent->SetEnabled(false);
  knockingBack = true;
  Invoke(
      [this, oldSpeed, oldAngular, finish = std::move(finish)] {
        knockingBack = false;
        navMeshAgent->SetSpeed(oldSpeed);
        navMeshAgent->SetAngularSpeed(oldAngular);
        navMeshAgent->SetEnabled(true);
        navMeshAgent->Warp(transform->Position());
        if (finish) finish();
      },
      KNOCK_BACK_SECONDS, true);
}

Vector3 NavMeshAgentControllerVesmar::GetKnockBackPosition(Vector3 direction, float range) const {
  float len = glm::length(direction);
  // Two characters on the same spot give no direction; the zero vector avoids a division by zero
  // and the candidate is then the bot's own position.
  Vector3 unit = len > 1e-5f ? direction / len : Vector3(0.0f);
  Vector3 position = transform->Position();
  Vector3 candidate = position + unit * range;
  if (!NavMesh::HasMesh()) return candidate;
  NavRaycastHit hit = NavMesh::Raycast(position, candidate);
  if (!hit.hit) return candidate;
  // From x = 0 with a range of 10 the candidate is x = 10. If the ray hits an edge at x = 6, the
  // unit vector back is -1 and the result is x = 5.
  Vector3 back = position - hit.point;
  float backLen = glm::length(back);
  return hit.point + (backLen > 1e-5f ? back / backLen : Vector3(0.0f));
}

HIDEOUT_COMPONENT(NavMeshAgentControllerVesmar) {}
