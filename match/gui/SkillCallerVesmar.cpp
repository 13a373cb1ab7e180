/*
 * Drives a skill button from press to cooldown. The owner chains SetUp and the callback setters,
 * then a click runs Use, which checks the lock and the predicate, shows a rewarded video if asked,
 * and goes on to DoUse. DoUse fires the use callback and starts two independent timers, one for
 * the cooldown ring and one for the end of the effect. IsReloading is the lock between them:
 * Reload sets it, and the ring's completion or StopReload clears it.
 */
#include "match/gui/SkillCallerVesmar.h"

#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/component_registry.h"
#include "platform/ui.h"
#include "runtime/timer/Timer.h"
#include "services/AdManager.h"

// Returns the object itself, as the setters below do, so calls can be chained.
SkillCallerVesmar& SkillCallerVesmar::SetUp(float use, float cd, const std::string& name) {
  timeUse = use;
  cdTime = cd;
  eventName = name;
  return *this;
}
SkillCallerVesmar& SkillCallerVesmar::OnUse(std::function<void()> c) {
  OnUseCallBack = std::move(c);
  return *this;
}
SkillCallerVesmar& SkillCallerVesmar::OnEnd(std::function<void()> c) {
  OnEndCallBack = std::move(c);
  return *this;
}
SkillCallerVesmar& SkillCallerVesmar::OnCooledDown(std::function<void()> c) {
  OnCooledDownCallBack = std::move(c);
  return *this;
}
// Needed before the button works at all, since Use refuses without a predicate.
SkillCallerVesmar& SkillCallerVesmar::CanUse(std::function<bool()> p) {
  canUsePredicate = std::move(p);
  return *this;
}

void SkillCallerVesmar::Awake() {
  mainButton = gameObject->GetComponent<Button>();
  if (mainButton) mainButton->onClick.AddListener([this] { Use(); });
  if (reloadGroup) reloadGroup->SetActive(false);
}

void SkillCallerVesmar::OnDestroy() {
  reloadTween.Kill();
  // Drops pending effect ends, which are tagged with this object; the ring has no target and is
  // killed through its handle above.
  Tweens::Kill(this);
}

void SkillCallerVesmar::Use() {
  if (IsReloading || !canUsePredicate || !canUsePredicate()) return;
  if (useAds && AdManager::Ins()) {
    AdManager::Ins()->ShowRewardedVideo("use_skill", [this](bool completed) {
      // A video that was not completed costs nothing: no effect and no cooldown.
      if (!completed) return;
      if (auto* gc = GamePlayControllerVesmar::Ins()) gc->OnGameplayShowAds("use_skill_" + skillLogEventString);
      DoUse();
    });
    return;
  }
  DoUse();
}

void SkillCallerVesmar::DoUse() {
  // Runs before cdTime and timeUse are read, so a ChangeReloadTime made inside it already counts
  // for this use.
  if (OnUseCallBack) OnUseCallBack();
  // With no cooldown there is no lock, and OnCooledDownCallBack is not called.
  if (cdTime > 0) Reload(cdTime, [this] {
      if (OnCooledDownCallBack) OnCooledDownCallBack();
    });
  // Counted from the use, not from the end of the ring: with 4 here and a cooldown of 10, the
  // effect ends first.
  if (timeUse > 0) {
    // The effect ends on real time, also while the game is paused.
    Tweens::DelayedCall(timeUse, [this] {
      if (OnEndCallBack) OnEndCallBack();
    }).SetUpdate(true).SetTarget(this);
  }
}

void SkillCallerVesmar::Reload(float time, std::function<void()> finish) {
  if (reloadGroup) reloadGroup->SetActive(true);
  if (timer) timer->CountDown(time);
  if (reloadProgress) reloadProgress->SetFillAmount(1);
  reloadTween.Kill();
  IsReloading = true;
  // The ring empties evenly from 1 to 0, so halfway through it stands at 0.5.
  reloadTween = Tweens::Virtual(1, 0, time, [this](float v) {
                  if (reloadProgress) reloadProgress->SetFillAmount(v);
                })
                    .SetEase(Ease::Linear)
                    .OnComplete([this, finish = std::move(finish)] {
                      if (reloadGroup) reloadGroup->SetActive(false);
                      // Unlocked before finish, so that callback may use the skill again.
                      IsReloading = false;
                      if (finish) finish();
                    });
}

// Sets both durations to the same value for later uses; a ring already running keeps its length.
void SkillCallerVesmar::ChangeReloadTime(float time) {
  cdTime = time;
  timeUse = time;
}

// Frees the button at once, but a pending effect end still fires.
void SkillCallerVesmar::StopReload() {
  reloadTween.Kill();
  if (timer) timer->Stop();
  if (reloadGroup) reloadGroup->SetActive(false);
  IsReloading = false;
}

HIDEOUT_COMPONENT(SkillCallerVesmar) {
  type.Field("reloadGroup", &SkillCallerVesmar::reloadGroup)
      .Field("reloadProgress", &SkillCallerVesmar::reloadProgress)
      .Field("timer", &SkillCallerVesmar::timer)
      .Field("useAds", &SkillCallerVesmar::useAds)
      .Field("skillLogEventString", &SkillCallerVesmar::skillLogEventString);
}
