#pragma once
// A skill button with its cooldown ring: a use starts the effect, a ring locks the button for the
// cooldown, and the effect ends on real time.
#include <functional>
#include <string>

#include "platform/scene.h"
#include "platform/tween.h"

class Button;
class Image;
class Timer;

class SkillCallerVesmar : public Component {
 public:
  // Authored.
  GameObject* reloadGroup = nullptr;
  Image* reloadProgress = nullptr;
  Timer* timer = nullptr;
  bool useAds = false;
  std::string skillLogEventString;

  Button* mainButton = nullptr;
  TweenRef reloadTween;
  bool IsReloading = false;
  std::function<void()> OnUseCallBack, OnEndCallBack, OnCooledDownCallBack;
  std::function<bool()> canUsePredicate;
  float cdTime = 0;
  float timeUse = 0;
  std::string eventName;

  SkillCallerVesmar& SetUp(float timeUse, float cdTime, const std::string& eventName);
  SkillCallerVesmar& OnUse(std::function<void()> callback);
  SkillCallerVesmar& OnEnd(std::function<void()> callback);
  SkillCallerVesmar& OnCooledDown(std::function<void()> callback);
  SkillCallerVesmar& CanUse(std::function<bool()> predicate);
  // Refused while a ring runs, without a predicate, or when the predicate says no.
  void Use();
  // Runs the ring for `time` seconds of game time, then `finish`; replaces a running ring.
  void Reload(float time, std::function<void()> finish);
  void ChangeReloadTime(float time);
  // Kills the ring without its finish.
  void StopReload();

  void Awake() override;
  void OnDestroy() override;

 private:
  void DoUse();
  int endCallId = 0;
};
