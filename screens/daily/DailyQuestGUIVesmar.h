#pragma once
// The daily quests: one row per quest of the store's list, and the reset of all quests for a
// rewarded video once the quest for completing the others is done.
#include <vector>

#include "screens/framework/BaseGUI.h"

class Button;
class DailyQuestDataVesmar;
class DailyQuestItemVesmar;
class Transform;

class DailyQuestGUIVesmar : public BaseGUI {
 public:
  Prefab premiumTemplate;  // DailyQuestItemVesmar rows
  Prefab normalTemplate;
  Transform* itemParent = nullptr;
  std::vector<Button*> closeButtons;
  Button* resetButton = nullptr;
  DailyQuestDataVesmar* allQuestData = nullptr;  // the quest for completing the others
  DailyQuestDataVesmar* questSpin = nullptr;     // its go button leads to the lucky spin
  std::vector<DailyQuestItemVesmar*> items;      // the rows, in list order

  void SetUp() override;
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;
  void OnDestroy() override;

  void OnGoToQuest(DailyQuestItemVesmar* row);
  void OnChangeQuestProgress(DailyQuestDataVesmar* quest);
  void OnClickClose();
  void OnClickResetButton();
  void ResetQuests();

  static void RegisterFields(ComponentType& type);

 private:
  // Creates the rows once the store's quest list is loaded.
  void BuildRows();
  void ShowResetButton();
  int progressToken = 0;
};
