#include "match/map/PickupMotionVesmar.h"

#include <cmath>

#include "platform/component_registry.h"
#include "platform/time.h"

HIDEOUT_COMPONENT(PickupMotionVesmar) {
  type.Field("visual", &PickupMotionVesmar::visual);
  type.Field("turnSpeed", &PickupMotionVesmar::turnSpeed);
  type.Field("bobHeight", &PickupMotionVesmar::bobHeight);
  type.Field("bobSpeed", &PickupMotionVesmar::bobSpeed);
}

void PickupMotionVesmar::OnEnable() {
  Transform* t = visual ? visual : transform;
  t->SetLocalPosition(t->LocalPosition() - Vector3(0, offset, 0));
  offset = 0;
  phase = 0;
}

void PickupMotionVesmar::Update() {
  Transform* t = visual ? visual : transform;
  const float dt = Time::DeltaTime();
  phase += bobSpeed * dt;
  // Only the bob's change is applied, so whoever places the object (the pool, a spawn point) keeps
  // its place.
  const float next = bobHeight * std::sin(phase);
  t->Rotate(Vector3(0, turnSpeed * dt, 0), true);
  t->SetLocalPosition(t->LocalPosition() + Vector3(0, next - offset, 0));
  offset = next;
}
