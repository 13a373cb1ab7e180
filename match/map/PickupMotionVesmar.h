#pragma once
// The idle motion of a pick-up: its visual child turns about the vertical and bobs, so the item
// reads as something to take from across a room.
#include "platform/scene.h"

class PickupMotionVesmar : public Component {
 public:
  Transform* visual = nullptr;  // the part that moves; the object itself when unset
  float turnSpeed = 90;         // degrees per second
  float bobHeight = 0.15f;      // metres up and down
  float bobSpeed = 2;           // radians of bob phase per second

  void OnEnable() override;
  void Update() override;

 private:
  float phase = 0;
  float offset = 0;  // the bob now applied to the local position
};
