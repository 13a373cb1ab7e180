/*
 * Implements the open and close steps that screens share. Awake runs SetUp, and isOpenning lets
 * Open through once until Close clears it. With anim set, isAnimating stays true until the
 * animation calls back; without it, both steps finish within the call.
 */
#include "screens/framework/BaseGUI.h"

#include "platform/component_registry.h"
#include "platform/ui_rect.h"
#include "runtime/audio/AudioClipField.h"
#include "screens/framework/GUIAnim.h"

HIDEOUT_COMPONENT(BaseGUI) { BaseGUI::RegisterFields(type); }

void BaseGUI::RegisterFields(ComponentType& type) {
  type.Field("anim", &BaseGUI::anim);
  AudioClipField(type, "bgAudioClip", &BaseGUI::bgAudioClip);
}

void BaseGUI::Awake() { SetUp(); }

Canvas* BaseGUI::MainCanvas() {
  if (!mainCanvas) mainCanvas = gameObject->GetComponent<Canvas>();
  if (!mainCanvas) mainCanvas = gameObject->GetComponentInChildren<Canvas>(true);
  return mainCanvas;
}

void BaseGUI::Open(const GUIParams& /*initParams*/, std::function<void()> finish) {
  if (isOpenning) return;
  isOpenning = true;
  if (anim) {
    // Activated before the animation starts, so that the screen is visible while it moves in.
    gameObject->SetActive(true);
    isAnimating = true;
    anim->Open([this, finish = std::move(finish)] {
      isAnimating = false;
      if (finish) finish();
    });
  } else {
    if (finish) finish();
    gameObject->SetActive(true);
  }
}

void BaseGUI::Close(std::function<void()> finish) {
  isOpenning = false;
  if (anim) {
    isAnimating = true;
    anim->Close([this, finish = std::move(finish)] {
      isAnimating = false;
      // Deactivated only in the callback, so the screen stays visible until the closing animation
      // ends.
      gameObject->SetActive(false);
      if (finish) finish();
    });
  } else {
    if (finish) finish();
    gameObject->SetActive(false);
  }
}
