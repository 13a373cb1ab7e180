// The autopilot's turning convention against the player's own rotator: a look drag of the sign
// YawTo answers turns the view onto the direction it was asked about.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "app/autopilot/Autopilot.h"
#include "characters/player/PlayerRotatorVesmar.h"
#include "tests/core/test_world.h"

namespace {

// Yaw is measured about the vertical axis, positive from +Z toward +X. Height is ignored, so (1,
// 5, 1) still gives 45. The last row, just left of straight behind, must come out near -180 and
// not wrap to a positive angle.
TEST(AutopilotYaw, SignedYawFromForwardToADirection) {
  struct Case {
    Vector3 forward, direction;
    float degrees;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 0, 1}, 0},      {{0, 0, 1}, {1, 0, 0}, 90},   {{0, 0, 1}, {-1, 0, 0}, -90},
      {{0, 0, 1}, {1, 5, 1}, 45},     {{1, 0, 0}, {0, 0, 1}, -90},  {{0, 0, -1}, {-1, 0, -0.0001f}, 90},
      {{0, 0, 1}, {-0.01f, 0, -1}, -179.43f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Autopilot::YawTo(c.forward, c.direction), c.degrees, 0.05f)
        << c.direction.x << "," << c.direction.z;
}

class AutopilotTurnTest : public WorldTest {};

TEST_F(AutopilotTurnTest, ALookDragOfYawsSignTurnsTheViewOntoTheDirection) {
  for (Vector3 wanted : {Vector3(1, 0, 0), Vector3(-1, 0, 0.3f), Vector3(0.2f, 0, -1)}) {
    GameObject* go = GetWorld().CreateObject("Player");
    auto* rotator = go->AddComponent<PlayerRotatorVesmar>();
    // The drag turns this same transform, so its Forward shows the effect.
    rotator->horizontalRotator = go->transform;
    Frames(1);
    float before = std::fabs(Autopilot::YawTo(go->transform->Forward(), wanted));
    // Only the sign of the yaw reaches the rotator; the drag's size is fixed at 2.
    float sign = Autopilot::YawTo(go->transform->Forward(), wanted) > 0 ? 1.0f : -1.0f;
    rotator->OnChangeRotationInput(Vector2(sign * 2, 0));
    Frames(10);
    float after = std::fabs(Autopilot::YawTo(go->transform->Forward(), wanted));
    // Asks for at least one degree of progress, not full alignment, since the drag is not scaled
    // to the angle.
    EXPECT_LT(after, before - 1.0f) << wanted.x << "," << wanted.z;
    GetWorld().Destroy(go);
    Frames(1);
  }
}

}  // namespace
