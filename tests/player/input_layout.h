#pragma once
// The in-match input layout on a 1280 x 720 screen, as the in-match screen authors it: the
// joystick region on the left half, the look area on the right half with a 120 px fire button
// centred at (1100, 200), the touch router, and the keyboard-and-mouse feed.
#include "match/input/DesktopInputVesmar.h"
#include "match/input/DragControllerVesmar.h"
#include "match/input/InputSystemControllerVesmar.h"
#include "match/input/NewJoystickControllerVesmar.h"
#include "platform/scene.h"
#include "platform/ui_rect.h"

namespace player_test {

struct InputLayout {
  NewJoystickControllerVesmar* joystick = nullptr;
  DragControllerVesmar* drag = nullptr;
  InputSystemControllerVesmar* router = nullptr;
  DesktopInputVesmar* desktop = nullptr;

  static RectTransform* Widget(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                               Vector2 at = Vector2(0)) {
    GameObject* go = GetWorld().CreateObject(name);
    go->transform->SetParent(parent, false);
    auto* r = go->AddComponent<RectTransform>();
    r->SetAnchors(anchorMin, anchorMax);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(at);
    return r;
  }

  // Builds it in the current world; `withDesktop` adds the keyboard-and-mouse feed.
  void Build(bool withDesktop = false) {
    UiScreen::Reset();
    GameObject* canvas = GetWorld().CreateObject("InputCanvas");
    canvas->AddComponent<Canvas>();
    Transform* root = canvas->transform;
    RectTransform* left = Widget("Left", root, {0, 0}, {0.5f, 1}, {0, 0});
    RectTransform* right = Widget("Right", root, {0.5f, 0}, {1, 1}, {0, 0});
    RectTransform* pad = Widget("Pad", left->transform, {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 120});
    RectTransform* thumb = Widget("Thumb", left->transform, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50});
    RectTransform* fire = Widget("Fire", right->transform, {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 120}, {140, -160});

    GameObject* regions = GetWorld().CreateObject("Regions");
    regions->SetActive(false);
    joystick = regions->AddComponent<NewJoystickControllerVesmar>();
    joystick->rect = left;
    joystick->pad = pad;
    joystick->thumb = thumb;
    drag = regions->AddComponent<DragControllerVesmar>();
    drag->rect = right;
    drag->thumb = fire;
    drag->checkScreenRes = Vector2(1920, 1080);
    router = regions->AddComponent<InputSystemControllerVesmar>();
    router->leftScreenInput = joystick;
    router->rightScreenInput = drag;
    if (withDesktop) desktop = regions->AddComponent<DesktopInputVesmar>();
    regions->SetActive(true);
    Canvas::ForceUpdateCanvases();
  }
};
}  // namespace player_test
