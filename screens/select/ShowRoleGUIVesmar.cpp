/*
 * Fills the reveal with the chosen role, stretches its effect image open and closes itself after a
 * real-time delay. The close is what starts play, so whichever way an open reveal ends, the match
 * begins through the same path. The timer and the tween belong to a single showing and are stopped
 * when it closes.
 */
#include "screens/select/ShowRoleGUIVesmar.h"

#include "match/controller/GamePlayControllerVesmar.h"
#include "match/vocabulary/Vocabulary.h"
#include "platform/component_registry.h"
#include "platform/tween.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "screens/framework/GUIController.h"

HIDEOUT_COMPONENT(ShowRoleGUIVesmar) { ShowRoleGUIVesmar::RegisterFields(type); }

void ShowRoleGUIVesmar::RegisterFields(ComponentType& type) {
  BaseGUI::RegisterFields(type);
  type.Field("roleNameText", &ShowRoleGUIVesmar::roleNameText)
      .Field("roleAvatarImage", &ShowRoleGUIVesmar::roleAvatarImage)
      .Field("effectImage", &ShowRoleGUIVesmar::effectImage)
      .Field("timeShow", &ShowRoleGUIVesmar::timeShow)
      .Field("bgSprites", &ShowRoleGUIVesmar::bgSprites)
      .Field("roleTextColors", &ShowRoleGUIVesmar::roleTextColors)
      .Field("bgColors", &ShowRoleGUIVesmar::bgColors)
      .Field("teamText", &ShowRoleGUIVesmar::teamText);
}

void ShowRoleGUIVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  // A second opening while it shows (the role chosen again) refills it but ends with the first.
  const bool alreadyShowing = isOpenning;
  BaseGUI::Open(initParams, std::move(finish));
  // With fewer than two parameters the previous contents stay. A null second parameter still sets
  // the team's look, with an empty name and no avatar.
  if (initParams.size() >= 2) {
    if (GetGUIParam<TeamNextBot>(initParams, 0, TeamNextBot::Hider) == TeamNextBot::Hider)
      SetUpWithHiderWeapon(GetGUIParam<WeaponDataVesmar*>(initParams, 1, nullptr));
    else
      SetUpWithSeeker(GetGUIParam<CharacterDataVesmar*>(initParams, 1, nullptr));
  }
  PlayScaleEffect();
  // One timer per showing. A second one would outlive the first close and could cut a later reveal
  // short.
  if (!alreadyShowing) closeSequence = StartSequence(CloseLater());
}

// Index 0 is the Seeker look and 1 the Hider look, for the texts, colours and sprites alike.
// Colours or sprites missing from the arrays leave the widget as it was.
void ShowRoleGUIVesmar::SetLook(size_t look, const std::string& name, const ImagePtr& picture) {
  if (roleNameText) {
    roleNameText->SetText(name);
    if (look < roleTextColors.size()) roleNameText->SetColor(roleTextColors[look]);
  }
  if (teamText) {
    teamText->SetText(look == 0 ? "YOU ARE A SEEKER" : "YOU ARE A HIDER");
    if (look < roleTextColors.size()) teamText->SetColor(roleTextColors[look]);
  }
  if (roleAvatarImage) {
    // Hidden without a picture, so that the avatar of an earlier role doesn't stay visible.
    roleAvatarImage->gameObject->SetActive(picture != nullptr);
    if (picture) {
      roleAvatarImage->SetSprite(MakeSprite(picture));
      roleAvatarImage->SetNativeSize();
    }
  }
  if (effectImage) {
    if (look < bgSprites.size() && bgSprites[look]) effectImage->SetSprite(bgSprites[look]);
    if (look < bgColors.size()) effectImage->SetColor(bgColors[look]);
  }
}

void ShowRoleGUIVesmar::SetUpWithSeeker(const CharacterDataVesmar* seekerData) {
  SetLook(0, seekerData ? seekerData->DisplayName : std::string(), seekerData ? seekerData->FullBodyAvatar : nullptr);
}

void ShowRoleGUIVesmar::SetUpWithHiderWeapon(const WeaponDataVesmar* data) {
  SetLook(1, data ? data->DisplayName : std::string(), data ? data->Avatar : nullptr);
}

void ShowRoleGUIVesmar::PlayScaleEffect() {
  if (!effectImage) return;
  Transform* t = effectImage->transform;
  // Ends a stretch still running from an earlier opening; two tweens would otherwise both write
  // the x scale.
  Tweens::Kill(this);
  const Vector3 s = t->LocalScale();
  // Only x animates, from 0 to 1. The setter rereads the current y and z on each step, so the
  // authored height is kept.
  t->SetLocalScale(Vector3(0.0f, s.y, s.z));
  Tweens::To([t] { return t->LocalScale().x; }, [t](float x) {
    const Vector3 now = t->LocalScale();
    t->SetLocalScale(Vector3(x, now.y, now.z));
  }, 1.0f, SCALE_SECONDS).SetUpdate(true).SetTarget(this);
}

// Counts real time, so the reveal ends even if the game's time scale is zero.
Sequence ShowRoleGUIVesmar::CloseLater() {
  co_await WaitForSecondsRealtime(timeShow);
  if (GUIController* gui = GUIController::Ins()) gui->HideGUI(gameObject->name);
  else Close();
}

void ShowRoleGUIVesmar::Close(std::function<void()> finish) {
  // Only the end of a reveal starts play, not a close of a screen that was not showing.
  const bool wasShowing = isOpenning;
  BaseGUI::Close(std::move(finish));
  if (!wasShowing) return;
  // Needed when something else closes the reveal before timeShow is over; the waiting timer would
  // otherwise hide the next showing too early.
  StopSequence(closeSequence);
  Tweens::Kill(this);
  // A stretch cut off midway would leave the image narrow, so the full scale is restored.
  if (effectImage) effectImage->transform->SetLocalScale(Vector3(1.0f));
  // Comes last, when the reveal's timer and tween have already been stopped.
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins()) controller->StartPlay();
}
