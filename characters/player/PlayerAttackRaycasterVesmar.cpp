/*
 * Keeps a shared list of enabled instances and turns it into debug lines on request, reading
 * positions at the time of the call.
 */
#include "characters/player/PlayerAttackRaycasterVesmar.h"

#include <algorithm>

#include "platform/component_registry.h"

namespace {
std::vector<PlayerAttackRaycasterVesmar*>& Instances() {
  static std::vector<PlayerAttackRaycasterVesmar*> list;
  return list;
}
}  // namespace

void PlayerAttackRaycasterVesmar::OnEnable() { Instances().push_back(this); }
void PlayerAttackRaycasterVesmar::OnDisable() { std::erase(Instances(), this); }

std::vector<PlayerAttackRaycasterVesmar::Line> PlayerAttackRaycasterVesmar::Lines() {
  std::vector<Line> lines;
  for (PlayerAttackRaycasterVesmar* r : Instances()) {
    // An object without a parent uses its own forward.
    const Transform* along = r->transform->Parent() ? r->transform->Parent() : r->transform;
    Vector3 from = r->transform->Position();
    // From the origin with forward (0, 0, 1) and range 10, the line ends at (0, 0, 10).
    lines.push_back({from, from + along->Forward() * r->range, Color(1, 0, 0, 1)});
  }
  return lines;
}

HIDEOUT_COMPONENT(PlayerAttackRaycasterVesmar) { type.Field("range", &PlayerAttackRaycasterVesmar::range); }
