#pragma once
// The daily-reward calendar: one cell per day of the store's reward list; the claim button takes
// the earliest open cell, grants it and offers it again for a rewarded video.
#include <functional>
#include <vector>

#include "screens/framework/BaseGUI.h"

class Button;
class DailyRewardItemVesmar;

class DailyRewardGUIVesmar : public BaseGUI {
 public:
  std::vector<DailyRewardItemVesmar*> dailyItems;  // the cells in day order
  std::vector<Button*> closeButtons;
  Button* claimButton = nullptr;
  std::function<void()> OnClose;  // parameter [0] when it is an action

  void SetUp() override;
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;
  void OnClickClose();
  void OnClickClaimButton();

  static void RegisterFields(ComponentType& type);

 private:
  void FillCells();
  bool filled = false;
};
