/*
 * Asks for a star rating and turns the answer into a store visit or a refusal. An answer first
 * raises isWaitClose, which blocks further input, then waits so the chosen stars can be seen,
 * shrinks the popup and hides the screen. Delay and tweens share this object as their target, so a
 * close from outside can cancel an answer halfway.
 */
#include "screens/settings/RateGUIVesmar.h"

#include "platform/component_registry.h"
#include "platform/tween.h"
#include "screens/framework/GUIController.h"
#include "screens/settings/StarButtonVesmar.h"
#include "services/StaticClass.h"

HIDEOUT_COMPONENT(RateGUIVesmar) { RateGUIVesmar::RegisterFields(type); }

void RateGUIVesmar::RegisterFields(ComponentType& type) {
  BaseGUI::RegisterFields(type);
  type.Field("mainPopup", &RateGUIVesmar::mainPopup)
      .Field("stars", &RateGUIVesmar::stars)
      .Field("starSprites", &RateGUIVesmar::starSprites)
      .Field("starColors", &RateGUIVesmar::starColors)
      .Field("refuseButton", &RateGUIVesmar::refuseButton);
}

void RateGUIVesmar::SetUp() {
  BaseGUI::SetUp();
  for (size_t i = 0; i < stars.size(); ++i) {
    if (!stars[i]) continue;
    // Stars are numbered from 0, so the fifth star reports 4.
    stars[i]->SetStar(static_cast<int>(i));
    stars[i]->OnSelect = [this](int star) { OnSelectStar(star); };
  }
  if (refuseButton) refuseButton->onClick.AddListener([this] { OnClickRefuse(); });
}

void RateGUIVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  const bool wasOpen = isOpenning;
  BaseGUI::Open(initParams, std::move(finish));
  if (wasOpen) return;
  isWaitClose = false;
  // No index is at or below -1, so every star starts empty.
  ShowStars(-1);
  if (mainPopup) {
    Tweens::Kill(this);
    Transform* popup = mainPopup;
    popup->SetLocalScale(Vector3(0.0f));
    Tweens::To([popup] { return popup->LocalScale(); }, [popup](Vector3 s) { popup->SetLocalScale(s); }, Vector3(1.0f),
               SCALE_SECONDS)
        .SetEase(Ease::OutBack)
        .SetUpdate(true)
        .SetTarget(this);
  }
  // Counts real openings only, since a repeated open has returned above. Refuse depends on this
  // number.
  ++numShow;
}

void RateGUIVesmar::Close(std::function<void()> finish) {
  const bool wasOpen = isOpenning;
  BaseGUI::Close(std::move(finish));
  if (!wasOpen) return;
  // Closed from outside while a choice was being answered: that answer stops here.
  if (isWaitClose) Tweens::Kill(this);
  // Cleared so that the next opening accepts input again.
  isWaitClose = false;
  if (onClosed) {
    // Moved out and cleared before the call, so it runs once and the callback may install a new
    // onClosed without losing it.
    std::function<void()> closed = std::move(onClosed);
    onClosed = nullptr;
    closed();
  }
}

// Fills the stars up to and including the given index: 2 fills stars 0, 1 and 2.
void RateGUIVesmar::ShowStars(int filledUpTo) {
  for (size_t i = 0; i < stars.size(); ++i) {
    if (!stars[i]) continue;
    const size_t look = static_cast<int>(i) <= filledUpTo ? 1 : 0;
    const SpritePtr sprite = look < starSprites.size() ? starSprites[look] : nullptr;
    // Without authored tints a filled star is opaque white and an empty one is white at 35 percent
    // opacity.
    const Color tint = look < starColors.size() ? starColors[look] : Color(1, 1, 1, look ? 1.0f : 0.35f);
    stars[i]->SetSprite(sprite, tint);
  }
}

void RateGUIVesmar::OnSelectStar(int star) {
  if (isWaitClose || !isOpenning) return;
  ShowStars(star);
  // With zero-based stars, 3 and 4 are the four and five star answers; 2, three stars, counts as a
  // refusal.
  if (star > 2) Rate();
  else Refuse();
}

void RateGUIVesmar::OnClickRefuse() {
  if (isWaitClose || !isOpenning) return;
  Refuse();
}

void RateGUIVesmar::Rate() {
  isWaitClose = true;
  // The wait is as long as the grow-in, so even an answer given right after opening lets the popup
  // finish growing before it shrinks. Keep WAIT_SECONDS at least as long as SCALE_SECONDS. Closing
  // from outside during the wait cancels the rated mark and the store page too.
  Tweens::DelayedCall(WAIT_SECONDS, [this] {
    StaticClass::SetRated();
    StaticClass::OpenStorePage();
    ShrinkAndClose();
  }).SetUpdate(true).SetTarget(this);
}

void RateGUIVesmar::Refuse() {
  // Tests openings: on the first, numShow is 1 and the prompt may return; from the second on, a
  // refusal marks the app as rated. This happens before the wait, so an outside close can't undo
  // it.
  if (numShow > 1) StaticClass::SetRated();
  isWaitClose = true;
  Tweens::DelayedCall(WAIT_SECONDS, [this] { ShrinkAndClose(); }).SetUpdate(true).SetTarget(this);
}

void RateGUIVesmar::ShrinkAndClose() {
  auto close = [this] {
    // Lowered before hiding, because Close kills this object's tweens while the flag is up, and
    // this may be running as the completion of one of them.
    isWaitClose = false;
    if (GUIController* screens = GUIController::Ins()) screens->HideGUI(gameObject->name);
    else Close();
  };
  // With no popup to shrink, the screen closes at once.
  if (!mainPopup) return close();
  Transform* popup = mainPopup;
  Tweens::To([popup] { return popup->LocalScale(); }, [popup](Vector3 s) { popup->SetLocalScale(s); }, Vector3(0.0f),
             SCALE_SECONDS)
      .SetEase(Ease::InBack)
      .SetUpdate(true)
      .SetTarget(this)
      .OnComplete(close);
}
