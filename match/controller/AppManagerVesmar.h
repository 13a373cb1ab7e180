#pragma once
// Starts the app: frame rate, then the first load with the home screen as its completion.
#include "platform/scene.h"

class AppManagerVesmar : public Component {
 public:
  int targetFrameRate = 60;
  void Start() override;
};
