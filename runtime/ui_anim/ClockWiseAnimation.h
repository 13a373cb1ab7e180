#pragma once
// A tick-tock swing between +angle and -angle (notification badges), endlessly on unscaled time.
// Play/Stop are the badge's start and stop.
#include "platform/scene.h"

class ClockWiseAnimation : public Component {
 public:
  bool autoPlay = false;
  float angle = 15;
  float timeDo = 0.5f;

  void Play();
  // Ends the swing, upright.
  void Stop();
  bool IsPlaying() const;

  void OnEnable() override;
  void OnDestroy() override;

 private:
  float current = 0;
  bool playing = false;
};
