/*
 * Moves a pet after its target by switching between resting and running. Setup places it and swaps
 * its pooled model, then Update runs either CheckMove or Move each frame, according to isMoving.
 * The gap between the two distances stops it flickering between states, so allowedDistance should
 * stay above targerDistance.
 */
#include "characters/pets/PetVesmar.h"

#include <glm/geometric.hpp>

#include "characters/pets/PetModelVesmar.h"
#include "platform/component_registry.h"
#include "platform/random.h"
#include "platform/time.h"
#include "progression/data/PetDataVesmar.h"
#include "runtime/common/PoolObjects.h"

HIDEOUT_COMPONENT(PetVesmar) {
  RecylableObject::RegisterFields(type);
  type.Field("targerDistance", &PetVesmar::targerDistance);
  type.Field("allowedDistance", &PetVesmar::allowedDistance);
  type.Field("followSpeed", &PetVesmar::followSpeed);
}

void PetVesmar::Setup(Transform* target, PetDataVesmar* data) {
  // Cleared first, so with null data Update stays idle.
  isSettedUp = false;
  followerTarget = target;
  isMoving = false;
  if (target) {
    Vector3 p = target->Position();
    transform->SetPosition(Vector3(p.x + Random::Range(-1.0f, 1.0f), p.y, p.z + Random::Range(-1.0f, 1.0f)));
  }
  if (model) {
    model->Recyle();  // back to the pool, marked free
    model = nullptr;
  }
  if (!data) return;
  SpawnModel(data->Model);
}

void PetVesmar::SpawnModel(const Prefab& modelTemplate) {
  // Set before the pool is asked, so the pet follows its target even when no model could be
  // spawned.
  isSettedUp = true;
  PoolObjects* pool = PoolObjects::Ins();
  if (!pool || !modelTemplate.IsSet()) return;
  model = pool->SpawnObject<PetModelVesmar>(modelTemplate, transform);
  if (!model) return;
  model->transform->SetLocalEulerAngles(Vector3(0));
  model->SetAnimation(PetStateVesmar::Idle);
}

void PetVesmar::Update() {
  if (!isSettedUp || !followerTarget) return;
  if (isMoving)
    Move();
  else
    CheckMove();
}

void PetVesmar::CheckMove() {
  curDistance = glm::distance(transform->Position(), followerTarget->Position());
  // With the default 5, a target 5.1 away starts the run; the first step is taken on the next
  // Update.
  if (curDistance > allowedDistance) {
    isMoving = true;
    if (model) model->SetAnimation(PetStateVesmar::Run);
  }
}

void PetVesmar::Move() {
  Vector3 target = followerTarget->Position();
  Vector3 toTarget = target - transform->Position();
  float len = glm::length(toTarget);
  // Standing on the target gives no direction: this avoids dividing by zero, and the same test
  // below skips the turn.
  Vector3 dir = len > 1e-5f ? toTarget / len : Vector3(0);
  transform->SetPosition(transform->Position() + dir * (followSpeed * Time::DeltaTime()));
  if (len > 1e-5f) transform->LookAt(target);
  curDistance = glm::distance(transform->Position(), target);
  if (curDistance < targerDistance) {
    isMoving = false;
    if (model) model->SetAnimation(PetStateVesmar::Idle);
  }
}
