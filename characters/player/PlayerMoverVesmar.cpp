#include "characters/player/PlayerMoverVesmar.h"

#include <cstdio>
#include <optional>

#include <glm/geometric.hpp>

#include "characters/player/PlayerProgressVesmar.h"
#include "match/vocabulary/Vocabulary.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/time.h"

namespace {
// Length of the ground ray straight down from the body's centre.
constexpr float kGroundRay = 2.0f;
// Downward press per second while grounded, keeping the body on slopes and steps down.
constexpr float kGroundPress = 5.0f;
// A fall this far below the last ground means the body left the map: it is put back.
constexpr float kLostDepth = 30.0f;
// How far from the last ground a walkable point is searched for.
constexpr float kRecoverSearch = 30.0f;
}  // namespace

void PlayerMoverVesmar::Awake() {
  if (!characterController) characterController = GetComponent<CharacterController>();
}

void PlayerMoverVesmar::Start() {
  // Obstacles, and the default layer the maps' floors and ramps are built on: a floor the ray
  // missed would leave the player airborne, without control, wherever it walks.
  groudMaskCheck = LayerMaskOf(LayerConstantsVesmar::OBSTACLE_LAYER) | LayerMaskOf(LayerConstantsVesmar::DEFAULT);
}

void PlayerMoverVesmar::MoveBody(const Vector3& delta) {
  if (characterController && characterController->IsEnabled()) characterController->Move(delta);
}

void PlayerMoverVesmar::Active(bool isActive) {
  isJetpack = false;
  hasGround = false;  // placed anew: the last ground belongs to the old place
  if (characterController) characterController->SetEnabled(isActive);
}

void PlayerMoverVesmar::ResetMovementSpeed() {
  boosterSpeed = 1;
  currentMovementSpeed = baseMovementSpeed + speedIncrease * static_cast<float>(PlayerProgressVesmar::MoveSpeedLevel());
  IsJumping = false;
}

void PlayerMoverVesmar::OnChangeMovementInput(float hor, float ver) {
  // No air control: a jump keeps the velocity of its take-off, unless the jetpack lifts.
  if (IsJumping && !isJetpack) return;
  Transform* body = mainBody ? mainBody : transform;
  Vector3 direction = body->Forward() * ver + body->Right() * hor;
  float length = glm::length(direction);
  direction = length <= 1e-5f ? Vector3(0) : direction / length;
  characterMoveVect = direction * currentMovementSpeed * boosterSpeed;
  if (!isJetpack) MoveBody(Vector3(characterMoveVect.x, 0, characterMoveVect.z) * Time::DeltaTime());
}

void PlayerMoverVesmar::Update() {
  if (!characterController || !characterController->IsEnabled()) return;
  float dt = Time::DeltaTime();
  if (hasGround && transform->Position().y < lastGroundPosition.y - kLostDepth) {
    Recover();
    return;
  }
  if (IsJumping) {
    UpdateJump(dt);
    return;
  }
  // From the capsule's centre: a ray starting at the feet could begin inside the floor.
  Vector3 origin = transform->TransformPoint(characterController->center);
  if (auto ground = Physics::Raycast(origin, Vector3(0, -1, 0), kGroundRay, groudMaskCheck)) {
    gravity = -kGroundPress * dt;
    lastGroundPosition = transform->Position();
    heightAboveGround = lastGroundPosition.y - ground->point.y;
    hasGround = true;
  } else {
    if (OnFall) OnFall();
    IsJumping = true;
    gravity -= gravityScale * dt;
  }
  // Moves by the speed itself, not by speed x time: a small press, not a fall.
  MoveBody(Vector3(0, gravity, 0));
}

void PlayerMoverVesmar::UpdateJump(float dt) {
  // Per frame, not per second: the authored values assume 60 frames per second.
  gravity = (isJetpack ? jetpackForce : gravity) - gravityScale;
  MoveBody(Vector3(characterMoveVect.x * dt, gravity * dt, characterMoveVect.z * dt));
}

void PlayerMoverVesmar::Jump() {
  IsJumping = true;
  gravity = jumpForce;
}

void PlayerMoverVesmar::Recover() {
  Vector3 lost = transform->Position();
  // Without a mesh (or none near), the last ground itself.
  std::optional<Vector3> floor = NavMesh::SamplePosition(lastGroundPosition, kRecoverSearch);
  Vector3 back = floor ? *floor + Vector3(0, heightAboveGround, 0) : lastGroundPosition;
  characterController->Teleport(back);  // Update runs only with an enabled controller
  // Still airborne, just over the floor: it lands as after any jump (sound, refill, animation).
  gravity = 0;
  characterMoveVect = Vector3(0);
  isJetpack = false;
  IsJumping = true;
  char line[160];
  std::snprintf(line, sizeof line, "[Player] fell out of the map at (%.1f, %.1f, %.1f); back at (%.1f, %.1f, %.1f)",
                lost.x, lost.y, lost.z, back.x, back.y, back.z);
  Log::Warning(line);
}

void PlayerMoverVesmar::SetJetpack(bool isOn) { isJetpack = isOn; }

void PlayerMoverVesmar::EndJump() {
  isJetpack = false;
  IsJumping = false;
}

void PlayerMoverVesmar::SetBoosterSpeed(float speed) { boosterSpeed = speed; }

HIDEOUT_COMPONENT(PlayerMoverVesmar) {
  type.Field("mainBody", &PlayerMoverVesmar::mainBody);
  type.Field("baseMovementSpeed", &PlayerMoverVesmar::baseMovementSpeed);
  type.Field("speedIncrease", &PlayerMoverVesmar::speedIncrease);
  type.Field("jumpForce", &PlayerMoverVesmar::jumpForce);
  type.Field("jetpackForce", &PlayerMoverVesmar::jetpackForce);
  type.Field("gravityScale", &PlayerMoverVesmar::gravityScale);
  type.Field("characterController", &PlayerMoverVesmar::characterController);
}
