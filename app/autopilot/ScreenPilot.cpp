/*
 * Acts as the player's finger on the home, result and in-match offer screens. A screen is looked
 * up by name in the GUIController and counts once it is open, has finished animating and no
 * full-screen ad covers it. Its button is then pressed through the same component a click uses.
 * Nothing here waits or keeps state between calls: a false or None result means nothing could be
 * pressed this frame, so a caller steps the game and asks again.
 */
#include "app/autopilot/ScreenPilot.h"

#include "platform/ads.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progression/data/MapDataVesmar.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/home/HomeGUIVesmar.h"
#include "screens/home/MapButtonControllerVesmar.h"
#include "screens/result/LoseGUIVesmar.h"
#include "screens/result/WinGUIVesmar.h"
#include "services/AdManager.h"

namespace {
bool PressButton(Button* button) {
  if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
  button->Press();
  return true;
}

// Pressable and shown at its full size (a button growing in or a parent scaled to 0 is not yet
// there for a player).
bool Shown(Button* button) {
  // Walks from the button up to the root, since one ancestor at scale 0 hides it even when its own
  // scale is 1. A null button skips the loop and fails below.
  for (Transform* t = button ? button->transform : nullptr; t; t = t->Parent())
    if (t->LocalScale().x < 0.99f) return false;
  return button && button->IsActiveAndEnabled();
}
}  // namespace

BaseGUI* ScreenPilot::OpenScreen(const char* screen) {
  // A full-screen ad covers every screen until it closes.
  if (AdNetwork().ShownAd()) return nullptr;
  GUIController* gui = GUIController::Ins();
  if (!gui) return nullptr;
  auto it = gui->listGuis.find(screen);
  if (it == gui->listGuis.end() || !it->second) return nullptr;
  BaseGUI* open = it->second;
  return open->isOpenning && !open->isAnimating ? open : nullptr;
}

bool ScreenPilot::Press(const char* screen, const std::string& buttonPath) {
  BaseGUI* open = OpenScreen(screen);
  // The path is resolved from the screen's own transform. A missing screen, object or component
  // passes null down the chain, which Shown turns into false.
  Transform* found = open ? open->transform->Find(buttonPath) : nullptr;
  Button* button = found ? found->gameObject->GetComponent<Button>() : nullptr;
  return Shown(button) && PressButton(button);
}

bool ScreenPilot::PlayFromHome(const MapDataVesmar* map) {
  auto* home = dynamic_cast<HomeGUIVesmar*>(OpenScreen(GUINamesVesmar::Home));
  if (!home || !map) return false;
  MapButtonControllerVesmar* target = nullptr;
  for (MapButtonControllerVesmar* b : home->mapButtons)
    if (b->MapData() == map) target = b;
  if (!target) return false;
  // A button that has not started yet (scrolled out of the list) has no listener: its press
  // selects nothing.
  if (home->currentSelectedMap != target) PressButton(target->button);
  // Selection is checked again because the press may have had no effect. Calling the handler
  // directly keeps Play from starting whichever map was selected before.
  if (home->currentSelectedMap != target) target->OnButtonClick();
  return PressButton(target->IsUnlocked() ? home->playButton : home->rewardPlayButton);
}

bool ScreenPilot::VideoReady() { return AdManager::Ins() && AdManager::Ins()->IsRewardVideoAvailable(); }

ScreenPilot::ResultPress ScreenPilot::PressResult(bool takeVideo) {
  using R = ResultPress;
  // A video button pressed: the screen's video began, or it did not.
  auto video = [](Button* button, R began) {
    // None leaves the caller free to retry, while NoVideo reports a press that was spent. The ad
    // is looked for straight after the press, so one that opens in a later frame counts as
    // NoVideo.
    if (!PressButton(button)) return R::None;
    return AdNetwork().ShownAd() ? began : R::NoVideo;
  };
  if (auto* win = dynamic_cast<WinGUIVesmar*>(OpenScreen(GUINamesVesmar::Win))) {
    if (takeVideo && VideoReady() && Shown(win->collectMultipleCoinButton))
      return video(win->collectMultipleCoinButton, R::X2Video);
    // Also reached when a video was wanted but none is loaded or the x2 button is not at full size
    // yet, so the plain collect can win.
    return Press(GUINamesVesmar::Win, "Content/Panel/CollectCoinButton") ? R::Collect : R::None;
  }
  auto* lose = dynamic_cast<LoseGUIVesmar*>(OpenScreen(GUINamesVesmar::Lose));
  if (!lose) return R::None;
  if (!lose->isGiveUp) {
    if (takeVideo && VideoReady() && Shown(lose->reviveButton)) return video(lose->reviveButton, R::ReviveVideo);
    // Needs the button active and interactable, but not at full size as the revive and home
    // buttons must be.
    return PressButton(lose->noThanksButton) ? R::NoThanks : R::None;
  }
  return Shown(lose->homeButton) && PressButton(lose->homeButton) ? R::Home : R::None;
}

bool ScreenPilot::SkipMatchOffers() {
  // At most one popup is skipped per call: a successful booster press short-circuits the second.
  return Press(GUINamesVesmar::GameplayBoosterPackagePopup, "Content/Panel/SkipButton") ||
         Press(GUINamesVesmar::GameplayTryPopup, "Content/Panel/SkipParent/SkipButton");
}
