#pragma once
// A fresh world per test with a canvas and helpers to build widgets and run frames with
// synthetic fingers, the way the app feeds them (input, then the UI, then the world).
#include <functional>

#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    UiScreen::Reset();
    EventSystem::Reset();
    EventSystem::SetPixelDragThreshold(10);
  }
  void TearDown() override {
    ResetWorld();
    UiScreen::Reset();
  }

  // A root canvas scaled from a reference resolution (match 1: by height).
  GameObject* MakeCanvas(Vector2 reference = {1280, 720}, float match = 1, int sortOrder = 0) {
    GameObject* go = GetWorld().CreateObject("Canvas");
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortOrder = sortOrder;
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->referenceResolution = reference;
    scaler->matchWidthOrHeight = match;
    return go;
  }

  GameObject* Widget(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 position, Vector2 sizeDelta) {
    GameObject* go = GetWorld().CreateObject(name);
    go->transform->SetParent(parent->transform, false);
    auto* r = go->AddComponent<RectTransform>();
    r->SetAnchors(anchorMin, anchorMax);
    r->SetPivot(pivot, false);
    r->SetSizeDelta(sizeDelta);
    r->SetAnchoredPosition(position);
    return go;
  }
  // A centred widget of a size at a position from the parent's centre.
  GameObject* Box(GameObject* parent, const char* name, Vector2 position, Vector2 size) {
    return Widget(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  }
  Button* MakeButton(GameObject* parent, const char* name, Vector2 position, Vector2 size, int* clicks) {
    GameObject* go = Box(parent, name, position, size);
    go->AddComponent<Image>();
    auto* b = go->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }

  // One frame: the input changes of `events`, then the widget tree, then the world.
  void Frame(const std::function<void(InputState&)>& events = {}) {
    input.BeginFrame();
    if (events) events(input);
    UserInterface::BeginFrame(input, screen, {0, 0, screen.x, screen.y});
    GetWorld().Step(1.0f / 60);
  }
  void Down(int finger, Vector2 p) { Frame([&](InputState& in) { in.TouchDown(finger, p); }); }
  void Move(int finger, Vector2 p) { Frame([&](InputState& in) { in.TouchMove(finger, p); }); }
  void Up(int finger, Vector2 p) { Frame([&](InputState& in) { in.TouchUp(finger, p); }); }
  void Tap(int finger, Vector2 p) {
    Down(finger, p);
    Up(finger, p);
    Frame();
  }
  void SetScreen(Vector2 size) {
    screen = size;
    UiScreen::SetSize(size.x, size.y);
    UiScreen::SetSafeArea({0, 0, size.x, size.y});
    UserInterface::Layout();
  }

  InputState input;
  Vector2 screen{1280, 720};
};

inline void ExpectRectNear(const Rect& got, const Rect& want, float tolerance = 0.01f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.width, want.width, tolerance);
  EXPECT_NEAR(got.height, want.height, tolerance);
}
