#pragma once
// The seeker boss's health bar, shown from the first report of a match.
#include <cstdint>
#include "platform/scene.h"
#include "platform/tween.h"

class Image;

class BossHPBarVesmar : public Component {
 public:
  Image* progressBar = nullptr;
  float timeDoProgress = 0.2f;
  GameObject* barGroup = nullptr;  // authored: shown from the first report of a match
  TweenRef currentTween;

  // Hides the bar until the next report (a new match).
  void ResetBar();

  void Start() override;
  void OnDestroy() override;
  void OnBossHP(int32_t current, int32_t total);

 private:
  bool subscribed = false;
};
