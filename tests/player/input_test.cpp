// Touch routing, the joystick and look regions, keyboard and mouse, and the input script: what
// reaches the class-wide input events for a given run of touches, keys and mouse motion.
#include <cmath>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "match/input/DesktopInputVesmar.h"
#include "match/input/DragControllerVesmar.h"
#include "match/input/InputSystemControllerVesmar.h"
#include "match/input/NewJoystickControllerVesmar.h"
#include "match/input/PlayerInputScriptVesmar.h"
#include "match/input/RemoteSwitchesVesmar.h"
#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/scene.h"
#include "platform/ui_rect.h"
#include "tests/player/input_layout.h"

namespace {
constexpr float DT = 1.0f / 60;

// Everything the input events carried, in order.
struct Recorder {
  std::vector<Vector2> stick, look;
  std::vector<bool> fire, jump;
  int reloads = 0;
  uint64_t ids[5] = {};
  Recorder() {
    ids[0] = NewJoystickControllerVesmar::OnChangeInput.Add([this](Vector2 v) { stick.push_back(v); });
    ids[1] = DragControllerVesmar::OnChangeInput.Add([this](Vector2 v) { look.push_back(v); });
    ids[2] = DragControllerVesmar::OnButtonPress.Add([this](bool b) { fire.push_back(b); });
    ids[3] = DesktopInputVesmar::OnJumpButton.Add([this](bool b) { jump.push_back(b); });
    ids[4] = DesktopInputVesmar::OnReloadButton.Add([this] { ++reloads; });
  }
  ~Recorder() {
    NewJoystickControllerVesmar::OnChangeInput.Remove(ids[0]);
    DragControllerVesmar::OnChangeInput.Remove(ids[1]);
    DragControllerVesmar::OnButtonPress.Remove(ids[2]);
    DesktopInputVesmar::OnJumpButton.Remove(ids[3]);
    DesktopInputVesmar::OnReloadButton.Remove(ids[4]);
  }
  void Clear() {
    stick.clear();
    look.clear();
    fire.clear();
    jump.clear();
    reloads = 0;
  }
};

void ExpectVec(Vector2 got, Vector2 want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
}

class TouchInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    UiScreen::Reset();
    FrameInput() = InputState{};
    RemoteSwitchesVesmar::Override(RemoteSwitchesVesmar::USE_DRAG_BUTTON, useButton);
    Build();
  }
  void TearDown() override {
    RemoteSwitchesVesmar::ClearOverrides();
    InputSystemControllerVesmar::isPointerOverUI = nullptr;
    FrameInput() = InputState{};
    ResetWorld();
  }

  void Build() {
    layout.Build();
    joystick = layout.joystick;
    drag = layout.drag;
    router = layout.router;
    Frame();  // first frames: the regions take their sizes, the stick hides
    rec.Clear();
  }

  // One frame: the input changes, then the world steps (the router reads FrameInput()).
  template <class F> void Frame(F&& change) {
    FrameInput().BeginFrame();
    change(FrameInput());
    GetWorld().Step(DT);
  }
  void Frame() {
    Frame([](InputState&) {});
  }
  Vector2 Local(RectTransform* r) const {
    Vector3 p = r->transform->LocalPosition();
    return Vector2(p.x, p.y);
  }

  bool useButton = true;
  player_test::InputLayout layout;
  Recorder rec;
  NewJoystickControllerVesmar* joystick = nullptr;
  DragControllerVesmar* drag = nullptr;
  InputSystemControllerVesmar* router = nullptr;
};

TEST_F(TouchInput, StickGivesDirectionOnlyAndStopsAtThePadEdge) {
  EXPECT_FLOAT_EQ(joystick->maxRadius, 60.0f);
  EXPECT_FALSE(joystick->pad->gameObject->ActiveSelf());

  Frame([](InputState& in) { in.TouchDown(0, {200, 300}); });
  ASSERT_EQ(rec.stick.size(), 1u);
  ExpectVec(rec.stick[0], {0, 0});
  EXPECT_TRUE(joystick->pad->gameObject->ActiveSelf());
  Vector2 centre = joystick->prePos;
  ExpectVec(Local(joystick->pad), centre);

  struct Case {
    const char* name;
    Vector2 to;
    Vector2 direction;
    Vector2 thumbOffset;
  };
  const Case cases[] = {
      {"10 px right", {210, 300}, {1, 0}, {10, 0}},
      {"100 px right: same vector, thumb at the edge", {300, 300}, {1, 0}, {60, 0}},
      {"half-way diagonal", {230, 330}, {0.70710678f, 0.70710678f}, {30, 30}},
      {"far down", {200, 50}, {0, -1}, {0, -60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rec.Clear();
    Frame([&](InputState& in) { in.TouchMove(0, c.to); });
    ASSERT_EQ(rec.stick.size(), 1u);
    ExpectVec(rec.stick[0], c.direction);
    ExpectVec(Local(joystick->thumb) - centre, c.thumbOffset, 1e-3f);
  }

  // A still thumb keeps the last direction every frame.
  rec.Clear();
  Frame();
  Frame();
  ASSERT_EQ(rec.stick.size(), 2u);
  for (Vector2 v : rec.stick) ExpectVec(v, {0, -1});

  rec.Clear();
  Frame([](InputState& in) { in.TouchUp(0, {200, 50}); });
  ASSERT_EQ(rec.stick.size(), 1u);
  ExpectVec(rec.stick[0], {0, 0});
  EXPECT_FALSE(joystick->pad->gameObject->ActiveSelf());
  EXPECT_EQ(router->leftTouchId, -1);
}

TEST_F(TouchInput, FingersAreClaimedOnlyWhereTheyBeginAndOnePerRegion) {
  // Finger 0 begins over an in-match button: it never steers, not even inside a region.
  InputSystemControllerVesmar::isPointerOverUI = [](int finger) { return finger == 0; };
  Frame([](InputState& in) { in.TouchDown(0, {100, 100}); });
  Frame([](InputState& in) { in.TouchMove(0, {400, 400}); });
  Frame([](InputState& in) { in.TouchMove(0, {900, 400}); });
  EXPECT_TRUE(rec.stick.empty());
  EXPECT_TRUE(rec.look.empty());
  EXPECT_EQ(router->leftTouchId, -1);
  EXPECT_EQ(router->rightTouchId, -1);

  // Finger 1 takes the joystick; finger 2 landing in the same region is ignored, while finger 3
  // in the look area is taken by it.
  Frame([](InputState& in) { in.TouchDown(1, {300, 300}); });
  Frame([](InputState& in) { in.TouchDown(2, {320, 320}); });
  Frame([](InputState& in) {
    in.TouchMove(2, {400, 300});
    in.TouchDown(3, {900, 500});
  });
  EXPECT_EQ(router->leftTouchId, 1);
  EXPECT_EQ(router->rightTouchId, 3);
  rec.Clear();
  Frame([](InputState& in) { in.TouchMove(2, {300, 100}); });
  // Only finger 1's stationary direction (zero: it has not moved) reaches the stick.
  ASSERT_EQ(rec.stick.size(), 1u);
  ExpectVec(rec.stick[0], {0, 0});

  // Lifting finger 1 frees the region for a new finger.
  Frame([](InputState& in) { in.TouchUp(1, {300, 300}); });
  EXPECT_EQ(router->leftTouchId, -1);
  Frame([](InputState& in) { in.TouchDown(4, {150, 150}); });
  EXPECT_EQ(router->leftTouchId, 4);
}

TEST_F(TouchInput, OverlappingRegionsNeverShareAFinger) {
  // Both regions over the look area: the right one takes the first finger, the left one only a
  // second finger.
  joystick->rect = drag->rect;
  Frame([](InputState& in) { in.TouchDown(0, {900, 400}); });
  EXPECT_EQ(router->rightTouchId, 0);
  EXPECT_EQ(router->leftTouchId, -1);
  EXPECT_TRUE(rec.stick.empty());
  Frame([](InputState& in) { in.TouchDown(1, {950, 400}); });
  EXPECT_EQ(router->rightTouchId, 0);
  EXPECT_EQ(router->leftTouchId, 1);
}

TEST_F(TouchInput, LookDragIsScaledToTheReferenceResolutionAndFiresFromItsButton) {
  Vector2 scale(1920.0f / 1280, 1080.0f / 720);
  ExpectVec(drag->scale, scale);
  EXPECT_TRUE(drag->useButton);
  EXPECT_TRUE(drag->thumb->gameObject->ActiveSelf());
  Vector2 rest = Local(drag->thumb);

  // Outside the button: a plain look drag.
  Frame([](InputState& in) { in.TouchDown(5, {800, 500}); });
  Frame([](InputState& in) { in.TouchMove(5, {810, 496}); });
  Frame();
  Frame([](InputState& in) { in.TouchUp(5, {810, 496}); });
  ASSERT_EQ(rec.look.size(), 4u);
  ExpectVec(rec.look[0], {0, 0});
  ExpectVec(rec.look[1], Vector2(10, -4) * scale);
  ExpectVec(rec.look[2], {0, 0});  // a still finger stops the turn
  ExpectVec(rec.look[3], {0, 0});
  EXPECT_TRUE(rec.fire.empty());

  // On the button: press, the button follows the thumb and the view turns, release puts it back.
  rec.Clear();
  Frame([](InputState& in) { in.TouchDown(6, {1100, 200}); });
  Frame([](InputState& in) { in.TouchMove(6, {1120, 210}); });
  EXPECT_EQ(rec.fire, (std::vector<bool>{true}));
  ExpectVec(Local(drag->thumb), drag->prePos);
  ExpectVec(rec.look.back(), Vector2(20, 10) * scale);
  Frame([](InputState& in) { in.TouchUp(6, {1120, 210}); });
  EXPECT_EQ(rec.fire, (std::vector<bool>{true, false}));
  ExpectVec(Local(drag->thumb), rest);
}

class TouchInputWithoutButton : public TouchInput {
 protected:
  void SetUp() override {
    useButton = false;
    TouchInput::SetUp();
  }
};

TEST_F(TouchInputWithoutButton, ButtonIsHiddenAndItsPlaceOnlyTurnsTheView) {
  EXPECT_FALSE(drag->useButton);
  EXPECT_FALSE(drag->thumb->gameObject->ActiveSelf());
  Frame([](InputState& in) { in.TouchDown(0, {1100, 200}); });
  Frame([](InputState& in) { in.TouchMove(0, {1110, 200}); });
  Frame([](InputState& in) { in.TouchUp(0, {1110, 200}); });
  EXPECT_TRUE(rec.fire.empty());
  ASSERT_GE(rec.look.size(), 2u);
  EXPECT_GT(rec.look[1].x, 0.0f);
}

TEST_F(TouchInput, PauseOrDisableMidDragReleasesBothRegionsWithZeroInput) {
  struct Case {
    const char* name;
    bool pause;
  };
  for (const Case& c : {Case{"app pause", true}, Case{"router disabled", false}}) {
    SCOPED_TRACE(c.name);
    Frame([](InputState& in) {
      in.TouchDown(0, {200, 200});
      in.TouchDown(1, {1000, 500});
    });
    Frame([](InputState& in) {
      in.TouchMove(0, {260, 200});
      in.TouchMove(1, {1020, 500});
    });
    ASSERT_EQ(router->leftTouchId, 0);
    ASSERT_EQ(router->rightTouchId, 1);
    rec.Clear();
    if (c.pause)
      GetWorld().SetApplicationPaused(true);
    else
      router->SetEnabled(false);
    ASSERT_EQ(rec.stick.size(), 1u);
    ASSERT_EQ(rec.look.size(), 1u);
    ExpectVec(rec.stick[0], {0, 0});
    ExpectVec(rec.look[0], {0, 0});
    EXPECT_EQ(router->leftTouchId, -1);
    EXPECT_EQ(router->rightTouchId, -1);
    if (c.pause)
      GetWorld().SetApplicationPaused(false);
    else
      router->SetEnabled(true);
    Frame([](InputState& in) { in.ReleaseAll(); });
    Frame();
    rec.Clear();
  }
}

TEST_F(TouchInput, ScriptDrivesTheRegionsAsAThumbWould) {
  PlayerInputScriptVesmar script;
  script.stickCentre = {200, 300};
  script.lookStart = {900, 400};
  script.lookArea = Rect{660, 60, 600, 600};
  script.Hold({0.2f, 0}, 3);                            // a light push still walks at full speed
  script.Look({8, 0}, 100);                             // long enough to run off the look area
  script.Idle(1);

  int frames = 0;
  while (!script.Done()) {
    Frame([&](InputState& in) { script.Apply(in); });
    ++frames;
  }
  Frame([&](InputState& in) { EXPECT_FALSE(script.Apply(in)); });
  EXPECT_EQ(frames, 104);

  // Stick: zero on landing, then the unit direction, then zero on release.
  ASSERT_GE(rec.stick.size(), 3u);
  ExpectVec(rec.stick.front(), {0, 0});
  ExpectVec(rec.stick[1], {1, 0});
  ExpectVec(rec.stick.back(), {0, 0});
  // Look: every non-zero delta is 8 px scaled; the finger landed again when it reached the edge.
  int turning = 0;
  for (Vector2 v : rec.look)
    if (v != Vector2(0)) {
      ExpectVec(v, Vector2(8 * 1920.0f / 1280, 0));
      ++turning;
    }
  EXPECT_GT(turning, 80);
  EXPECT_LT(turning, 100);
}

// Keyboard and mouse: what a desktop player's keys and mouse send on the same events.
class DesktopInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    GameObject* go = GetWorld().CreateObject("Desktop");
    desktop = go->AddComponent<DesktopInputVesmar>();
  }
  void TearDown() override { ResetWorld(); }
  void Step(const std::function<void(InputState&)>& change) {
    in.BeginFrame();
    change(in);
    desktop->HandleInput(in);
  }
  InputState in;
  Recorder rec;
  DesktopInputVesmar* desktop = nullptr;
};

TEST_F(DesktopInput, KeysAreAStickThatKeepsSendingWhileHeld) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    Vector2 direction;
  };
  const float d = 0.70710678f;
  const Case cases[] = {
      {"W", {Key::W}, {0, 1}},
      {"arrow left", {Key::Left}, {-1, 0}},
      {"W and D", {Key::W, Key::D}, {d, d}},
      {"S and arrow right", {Key::S, Key::Right}, {d, -d}},
      {"opposites cancel", {Key::A, Key::D}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (Key k : c.keys) in.SetKey(k, true);
    ExpectVec(DesktopInputVesmar::KeyDirection(in), c.direction);
    for (Key k : c.keys) in.SetKey(k, false);
  }

  Step([](InputState& i) { i.SetKey(Key::W, true); });
  Step([](InputState&) {});
  Step([](InputState& i) { i.SetKey(Key::W, false); });
  Step([](InputState&) {});
  ASSERT_EQ(rec.stick.size(), 3u);
  ExpectVec(rec.stick[0], {0, 1});
  ExpectVec(rec.stick[1], {0, 1});
  ExpectVec(rec.stick[2], {0, 0});
  // A movement key asks for the pointer; Escape gives it back.
  EXPECT_TRUE(DesktopInputVesmar::wantPointerCapture);
  Step([](InputState& i) { i.SetKey(Key::Escape, true); });
  EXPECT_FALSE(DesktopInputVesmar::wantPointerCapture);
}

TEST_F(DesktopInput, CapturedMouseLooksAndFiresSpaceJumpsRReloads) {
  // Not captured: the mouse is a finger for the touch regions, so it neither looks nor fires.
  Step([](InputState& i) {
    i.SetMousePosition({100, 100});
    i.SetMouseButton(MouseButton::Left, true);
  });
  EXPECT_TRUE(rec.look.empty());
  EXPECT_TRUE(rec.fire.empty());

  desktop->mouseLookScale = 0.5f;
  Step([](InputState& i) {
    i.pointerCaptured = true;
    i.mouseDelta = {12, -4};
  });
  Step([](InputState&) {});
  Step([](InputState& i) { i.SetMouseButton(MouseButton::Left, false); });
  ASSERT_EQ(rec.look.size(), 2u);
  ExpectVec(rec.look[0], {6, -2});
  ExpectVec(rec.look[1], {0, 0});
  EXPECT_EQ(rec.fire, (std::vector<bool>{true, false}));

  Step([](InputState& i) { i.SetKey(Key::Space, true); });
  Step([](InputState&) {});
  Step([](InputState& i) {
    i.SetKey(Key::Space, false);
    i.SetKey(Key::R, true);
  });
  EXPECT_EQ(rec.jump, (std::vector<bool>{true, false}));
  EXPECT_EQ(rec.reloads, 1);

  // Disabling mid-hold releases what is held.
  Step([](InputState& i) {
    i.SetKey(Key::Space, true);
    i.SetMouseButton(MouseButton::Left, true);
    i.SetKey(Key::D, true);
  });
  rec.Clear();
  desktop->SetEnabled(false);
  EXPECT_EQ(rec.jump, (std::vector<bool>{false}));
  EXPECT_EQ(rec.fire, (std::vector<bool>{false}));
  ASSERT_EQ(rec.stick.size(), 1u);
  ExpectVec(rec.stick[0], {0, 0});
}
}  // namespace
