#include <gtest/gtest.h>

#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"

// Tweens advance with the world's frames (scaled by the time scale) and die with the world.
TEST(TweenWorld, AdvancesWithFramesAndStopsOnReset) {
  ResetWorld();
  float value = 0;
  Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  GetWorld().Step(0.25f);
  EXPECT_NEAR(value, 0.25f, 1e-4);

  Time::SetTimeScale(0);
  GetWorld().Step(0.25f);
  EXPECT_NEAR(value, 0.25f, 1e-4) << "a game-time tween holds while paused";
  Time::SetTimeScale(1);

  ResetWorld();
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  GetWorld().Step(0.25f);
  EXPECT_NEAR(value, 0.25f, 1e-4);
}

// A tween aimed at an object's transform or component dies with the object (a door swinging while
// its map unloads must not write to the freed door).
TEST(TweenWorld, TweensOfADestroyedObjectAreKilled) {
  ResetWorld();
  GameObject* door = GetWorld().CreateObject("Door");
  Transform* t = door->transform;
  Tweens::To([t] { return t->LocalPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, Vector3(5), 1.0f)
      .SetTarget(t);
  GetWorld().Step(0.1f);
  ASSERT_EQ(Tweens::ActiveCount(), 1);
  GetWorld().Destroy(door);
  GetWorld().Step(0.1f);  // destroyed at the end of this frame
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  GetWorld().Step(0.1f);
  ResetWorld();
}
