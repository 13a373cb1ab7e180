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
  if (!captured) restPosition = t->LocalPosition();
  captured = true;
  phase = 0;
  t->SetLocalPosition(restPosition);
}

void PickupMotionVesmar::Update() {
  Transform* t = visual ? visual : transform;
  const float dt = Time::DeltaTime();
  phase += bobSpeed * dt;
  t->Rotate(Vector3(0, turnSpeed * dt, 0), true);
  t->SetLocalPosition(restPosition + Vector3(0, bobHeight * std::sin(phase), 0));
}
