// The UI animation helpers: played once per object, running while the game is paused, the bounce
// curve, the press-scale feedback and the swing of notification badges.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "runtime/ui_anim/BouncingAnim.h"
#include "runtime/ui_anim/ButtonScale.h"
#include "runtime/ui_anim/ClockWiseAnimation.h"
#include "runtime/ui_anim/EventTriggerScaleEffectVesmar.h"
#include "runtime/ui_anim/NotificationAnim.h"
#include "runtime/ui_anim/ScaleAnim.h"
#include "runtime/ui_anim/JumpAndShakeAnim.h"
#include "runtime/ui_anim/JumpIcon.h"
#include "runtime/ui_anim/RotateAnim.h"
#include "runtime/ui_anim/ShakeAnim.h"
#include "runtime/ui_anim/UpDownAnimation.h"
#include "runtime/common/PoolObjects.h"
#include "tests/core/test_world.h"

namespace {
// Shared fixture for the animation tests: each test makes widgets in a fresh world, steps them
// with Frames and reads the transform or the global tween count afterwards. Time and Tweens are
// reached through static calls, so their state is not tied to one fixture object.
class UiAnimTest : public WorldTest {
 public:
  // Puts one component of type T on a new object. It has to be public: the case tables call it
  // through a UiAnimTest reference from inside a derived test class, and C++ refuses protected
  // access by that route.
  template <class T> T* Make(const std::string& name = "Widget") {
    return GetWorld().CreateObject(name)->AddComponent<T>();
  }

 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Time::Reset();
  }
  void TearDown() override {
    // Some tests set the scale to 0 and leave it there, so it goes back to 1 here rather than
    // leaking a pause into whatever runs next.
    Time::SetTimeScale(1);
    WorldTest::TearDown();
  }
  // Fingerprint of an object's pose, to see whether it moves.
  static std::vector<float> Pose(const Transform* t) {
    // Nine raw floats, compared exactly by the callers, so a change in scale, rotation or position
    // alone is enough to count as movement.
    Vector3 s = t->LocalScale(), e = t->LocalEulerAngles(), p = t->LocalPosition();
    return {s.x, s.y, s.z, e.x, e.y, e.z, p.x, p.y, p.z};
  }
};

TEST_F(UiAnimTest, LoopingEffectsPlayOncePerObjectAndRunWhilePaused) {
  struct Case {
    const char* name;
    // Builds the widget and leaves its effect started. Entries that call Play need that explicit
    // start; the others are expected to begin by themselves.
    std::function<Component*(UiAnimTest&)> make;
  };
  const Case cases[] = {
      {"bounce", [](UiAnimTest& t) { return t.Make<BouncingAnim>(); }},
      {"shake", [](UiAnimTest& t) { return t.Make<ShakeAnim>(); }},
      {"pulse", [](UiAnimTest& t) { return t.Make<ScaleAnim>(); }},
      {"swing", [](UiAnimTest& t) {
         auto* a = t.Make<ClockWiseAnimation>("Badge");
         a->Play();
         return a;
       }},
      {"bob", [](UiAnimTest& t) { return t.Make<UpDownAnimation>(); }},
      {"spin", [](UiAnimTest& t) { return t.Make<RotateAnim>(); }},
      {"hop", [](UiAnimTest& t) {
         auto* a = t.Make<NotificationAnim>();
         a->Play();
         return a;
       }},
      {"jump and shake", [](UiAnimTest& t) {
         auto* a = t.Make<JumpAndShakeAnim>();
         a->Play();
         return a;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts the case from zero tweens, so the count taken below belongs to this widget alone.
    Tweens::KillAll();
    Component* anim = c.make(*this);
    // Paused before the widget's first frame, so both the start and the motion have to work
    // without scaled time.
    Time::SetTimeScale(0);
    Frames(1);
    const int running = Tweens::ActiveCount();
    EXPECT_GT(running, 0);
    // The shake waits 3 s before it moves; the others move at once.
    Frames(std::string(c.name) == "shake" ? 200 : 5);
    auto before = Pose(anim->transform);
    Frames(7);
    EXPECT_NE(Pose(anim->transform), before);  // moving at time scale 0
    const std::string n = c.name;
    // Only these three are switched off and on again. Re-enabling must leave the tween count as it
    // was, neither stacking a second loop nor losing the first.
    if (n == "bounce" || n == "shake" || n == "pulse") {
      anim->gameObject->SetActive(false);
      anim->gameObject->SetActive(true);
      EXPECT_EQ(Tweens::ActiveCount(), running);  // no second animation
    }
    Time::SetTimeScale(1);
    GetWorld().Destroy(anim->gameObject);
    // Destruction is given a frame to take effect before tweens are counted again.
    Frames(1);
  }
  EXPECT_EQ(Tweens::ActiveCount(), 0);  // destroyed objects take their tweens along
}

TEST_F(UiAnimTest, BounceFollowsTheShrinkingCurveThenRests) {
  auto* bounce = Make<BouncingAnim>();
  Transform* t = bounce->transform;
  // With the defaults the width turns at these times and values; the height mirrors it about 1.
  struct Turn {
    float at, width;
  };
  // Each leg lasts the previous one divided by 1.5, and the width's offset from 1 shrinks by the
  // same factor while changing sign: +0.5, -0.3333, +0.2222, -0.1481, then rest at 1. The five
  // legs add up to about 0.521 s.
  const float d0 = 0.2f, d1 = d0 / 1.5f, d2 = d1 / 1.5f, d3 = d2 / 1.5f, d4 = d3 / 1.5f;
  const std::vector<Turn> expected = {{d0, 1.5f}, {d0 + d1, 0.6667f}, {d0 + d1 + d2, 1.2222f},
                                      {d0 + d1 + d2 + d3, 0.8519f}, {d0 + d1 + d2 + d3 + d4, 1.0f}};
  // Sample every millisecond and keep the points where the width stops moving one way.
  std::vector<Turn> turns;
  float prev = t->LocalScale().x;
  int direction = 0;  // +1 growing, -1 shrinking, 0 still
  // The bounce ends near 0.521 s and the rest lasts 2 s, so sampling to 2.6 s runs slightly into
  // the second bounce. That adds no turn, because leaving rest is not counted and the next peak
  // comes only at about 2.72 s.
  for (int ms = 1; ms <= 2600; ++ms) {
    Frames(1, 0.001f);
    const float x = t->LocalScale().x, step = x - prev;
    // Steps under a millionth count as still, which keeps float noise from registering as a turn.
    const int now = step > 1e-6f ? 1 : step < -1e-6f ? -1 : 0;
    // The turn is the previous sample, hence ms - 1 and prev. Growing into rest also counts, which
    // yields the fifth entry at width 1.
    if (direction != 0 && now != direction) turns.push_back({(ms - 1) / 1000.0f, prev});
    direction = now;
    EXPECT_NEAR(t->LocalScale().y, 2 - x, 1e-4f);
    prev = x;
  }
  ASSERT_EQ(turns.size(), expected.size());
  for (size_t i = 0; i < turns.size(); ++i) {
    EXPECT_NEAR(turns[i].at, expected[i].at, 0.002f) << "turn " << i;
    EXPECT_NEAR(turns[i].width, expected[i].width, 0.002f) << "turn " << i;
  }
  // After resting 2 s it bounces again.
  Frames(100, 0.001f);
  EXPECT_GT(t->LocalScale().x, 1.05f);
}

TEST_F(UiAnimTest, PressedWidgetsShrinkSmoothlyAndGrowBack) {
  struct Case {
    float zoomSpeed;
    float afterOneFrame;  // scale one frame after the press
  };
  // The first frame covers the fraction zoomSpeed of the gap between 1 and 0.9: with 0.25 the
  // scale is 1 - 0.1 * 0.25 = 0.975. Fractions above 1 are capped, so 3 lands on 0.9 without
  // overshooting, and 0 never moves.
  const Case cases[] = {{0.5f, 0.95f}, {0.25f, 0.975f}, {1.0f, 0.9f}, {3.0f, 0.9f}, {0.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoomSpeed);
    auto* effect = Make<EventTriggerScaleEffectVesmar>();
    effect->zoomSpeed = c.zoomSpeed;
    Frames(1);
    effect->OnPointerDown();
    EXPECT_TRUE(effect->isPressed);
    Frames(1);
    EXPECT_NEAR(effect->transform->LocalScale().x, c.afterOneFrame, 1e-4f);
    Frames(60);
    EXPECT_NEAR(effect->transform->LocalScale().y, c.zoomSpeed > 0 ? 0.9f : 1.0f, 1e-3f);
    effect->OnPointerUp();
    Frames(60);
    EXPECT_NEAR(effect->transform->LocalScale().x, 1.0f, 1e-3f);
    GetWorld().Destroy(effect->gameObject);
  }
}

TEST_F(UiAnimTest, AButtonShrinksOnlyWhileInteractable) {
  GameObject* go = GetWorld().CreateObject("Button");
  auto* button = go->AddComponent<Button>();
  auto* scale = go->AddComponent<ButtonScale>();
  Frames(1);
  PointerEventData e;
  // Only the Button receives the pointer events; ButtonScale has to react through the button on
  // the same object, which is how the interactable flag comes to govern it.
  button->OnPointerDown(e);
  Frames(30);
  EXPECT_TRUE(scale->isPressed);
  EXPECT_NEAR(go->transform->LocalScale().x, 0.9f, 1e-3f);
  button->OnPointerUp(e);
  Frames(30);
  EXPECT_FALSE(scale->isPressed);
  EXPECT_NEAR(go->transform->LocalScale().x, 1.0f, 1e-3f);

  button->SetInteractable(false);
  button->OnPointerDown(e);
  Frames(30);
  EXPECT_FALSE(scale->isPressed);
  EXPECT_NEAR(go->transform->LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(UiAnimTest, TheBadgeSwingStopsUpright) {
  auto* swing = Make<ClockWiseAnimation>("Badge");
  swing->angle = 20;
  swing->timeDo = 0.5f;
  swing->Play();
  // Checked before any frame has run: Play itself puts the badge at the full angle.
  EXPECT_NEAR(swing->transform->LocalEulerAngles().z, 20, 1e-3f);
  Frames(30);  // half way: at -20
  float z = swing->transform->LocalEulerAngles().z;
  // Euler angles may come back in the 0 to 360 range, so 340 is read as -20 before comparing.
  EXPECT_NEAR(z > 180 ? z - 360 : z, -20, 2.0f);
  swing->Stop();
  EXPECT_FALSE(swing->IsPlaying());
  // Stop ends IsPlaying at once, but upright is only required after these few frames, by which
  // time no tween may remain.
  Frames(10);
  EXPECT_NEAR(swing->transform->LocalEulerAngles().z, 0, 1e-3f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(UiAnimTest, TheNotificationHopComesBackToItsPlace) {
  GameObject* go = GetWorld().CreateObject("Noti");
  go->transform->SetLocalPosition(Vector3(5, 7, 0));
  auto* hop = go->AddComponent<NotificationAnim>();
  hop->Play();
  Frames(30);  // at the top of the hop
  EXPECT_NEAR(go->transform->LocalPosition().y, 17, 0.5f);
  EXPECT_NEAR(go->transform->LocalScale().x, 1, 0.05f);
  hop->Stop();
  // No frame runs between Stop and this check, so the exact starting position and scale must be
  // restored inside Stop, even from the top of the hop, 10 units up.
  EXPECT_EQ(go->transform->LocalPosition(), Vector3(5, 7, 0));
  EXPECT_EQ(go->transform->LocalScale(), hop->TargetScale);
}
TEST_F(UiAnimTest, AJumpingIconHopsFadesAndGoesBackToThePool) {
  Write("Templates/CoinIcon.json", R"({"name": "CoinIcon", "components": [
    {"type": "JumpIcon", "range": 0, "forceJump": 25, "timeJump": 0.3, "timeFade": 0.5}, {"type": "Image"}]})");
  Write("Templates/WideIcon.json", R"({"name": "WideIcon", "components": [
    {"type": "JumpIcon", "range": 50, "timeJump": 0.3, "timeFade": 0.5}, {"type": "Image"}]})");
  auto* pool = GetWorld().CreateObject("Pool")->AddComponent<PoolObjects>();
  GameObject* canvas = GetWorld().CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  Time::SetTimeScale(0);  // icons fly on real time

  Prefab coin{"Templates/CoinIcon"};
  auto* icon = pool->SpawnObject<JumpIcon>(coin, Vector3(700, 400, 0), canvas->transform);
  ASSERT_NE(icon, nullptr);
  auto* rect = icon->GetComponent<RectTransform>();
  const Vector2 from = rect->AnchoredPosition();
  Graphic* image = icon->GetComponent<Graphic>();
  float highest = -1e9f;
  // The 0.3 s jump takes 18 frames, so after 19 the icon has landed and the fade has barely begun,
  // which is why alpha is still above 0.9.
  for (int i = 0; i < 19; ++i) {
    Frames(1);
    highest = std::max(highest, rect->AnchoredPosition().y - from.y);
  }
  EXPECT_NEAR(highest, 25, 1.0f);  // one hop of forceJump
  EXPECT_NEAR(rect->AnchoredPosition().x, from.x, 0.01f);
  EXPECT_NEAR(rect->AnchoredPosition().y, from.y, 0.5f);
  EXPECT_GT(image->color.a, 0.9f);
  EXPECT_TRUE(icon->IsAvailable());
  // The 0.5 s fade needs 30 frames; 40 leave room for the icon to return to the pool.
  Frames(40);
  EXPECT_NEAR(image->color.a, 0, 0.01f);
  EXPECT_FALSE(icon->IsAvailable());
  EXPECT_EQ(pool->IdleCount("CoinIcon"), 1u);
  auto* again = pool->SpawnObject<JumpIcon>(coin, Vector3(0, 0, 0), canvas->transform);
  // The pool hands back the same instance, so the alpha left at 0 by the last fade must be reset
  // on spawning.
  EXPECT_EQ(again, icon);
  EXPECT_FLOAT_EQ(image->color.a, 1);

  // With a range, every landing point lies within it on both axes.
  Prefab wide{"Templates/WideIcon"};
  for (int n = 0; n < 10; ++n) {
    auto* w = pool->SpawnObject<JumpIcon>(wide, Vector3(640, 360, 0), canvas->transform);
    auto* r = w->GetComponent<RectTransform>();
    const Vector2 start = r->AnchoredPosition();
    Frames(19);
    Vector2 d = r->AnchoredPosition() - start;
    EXPECT_LE(std::fabs(d.x), 50.01f);
    EXPECT_LE(std::fabs(d.y), 50.01f);
    // Lets the fade finish, so the icon is back in the pool before the next spawn.
    Frames(40);
  }
}
}  // namespace
