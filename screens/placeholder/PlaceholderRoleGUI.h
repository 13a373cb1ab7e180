#pragma once
// The role reveal until its own screen lands: shows the player's team for timeShow seconds of
// real time, then closes itself, and its close starts the match.
#include "screens/framework/PlainGUI.h"

class Text;

class PlaceholderRoleGUI : public PlainGUI {
 public:
  Text* roleNameText = nullptr;
  Text* descriptionText = nullptr;
  float timeShow = 2;  // seconds of real time

  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;
  void Close(std::function<void()> finish = {}) override;

  static void RegisterFields(ComponentType& type);

 private:
  Sequence CloseLater();
};
