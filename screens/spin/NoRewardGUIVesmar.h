#pragma once
// A small notice that a spin gave nothing, with a close button.
#include "screens/framework/BaseGUI.h"

class Button;

class NoRewardGUIVesmar : public BaseGUI {
 public:
  Button* closeButton = nullptr;

  void Start() override;

  static void RegisterFields(ComponentType& type);
};
