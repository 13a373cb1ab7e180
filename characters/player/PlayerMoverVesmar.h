#pragma once
// Walking, gravity, falling, jumping and the jetpack's lift of the player's capsule.
//
// Gravity is a per-frame step: airborne, the vertical speed falls by `gravityScale` every frame,
// so the authored values are chosen for 60 frames per second.
#include <cstdint>
#include <functional>

#include "platform/math.h"
#include "platform/scene.h"

class CharacterController;

class PlayerMoverVesmar : public Component {
 public:
  Transform* mainBody = nullptr;        // its forward and right axes steer (authored)
  float baseMovementSpeed = 10;         // m/s at upgrade level 0
  float speedIncrease = 0.5f;           // m/s per move-speed level
  float jumpForce = 0.5f;               // initial vertical speed of a jump, m/s (authored)
  float jetpackForce = 0.6f;            // vertical speed term while the jetpack lifts (authored)
  float gravityScale = 0.5f;            // vertical speed lost per frame airborne (authored)
  CharacterController* characterController = nullptr;
  std::function<void()> OnFall;         // the ground was lost while not jumping
  uint32_t groudMaskCheck = 0;          // layers "Obstacle" and "Default", taken on the first frame
  float currentMovementSpeed = 10;
  float boosterSpeed = 1;               // 1, or 1.5 with the speed booster
  float gravity = 0;                    // vertical speed state
  bool isJetpack = false;
  Vector3 characterMoveVect{0};         // horizontal velocity kept while airborne
  bool IsJumping = false;               // airborne (jump or fall)
  Vector3 lastGroundPosition{0};        // where the ground ray last found a floor
  float heightAboveGround = 0;          // of the body's origin over that floor
  bool hasGround = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Turns the body on or off (and the jetpack off).
  void Active(bool isActive);
  // Joystick input: direction only; ignored airborne without the jetpack.
  void OnChangeMovementInput(float hor, float ver);
  // Booster off, walking speed from the store's move-speed level, on the ground.
  void ResetMovementSpeed();
  void Jump();
  void SetJetpack(bool isOn);
  void EndJump();
  void SetBoosterSpeed(float speed);

 private:
  void UpdateJump(float dt);
  // Out of the map (far below the last ground): back over the walkable floor nearest that ground,
  // dropping onto it.
  void Recover();
  void MoveBody(const Vector3& delta);
};
