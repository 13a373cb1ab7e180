/*
 * Builds one row per stored quest and keeps the reset button in step with quest progress. SetUp
 * makes the rows, wires the buttons and subscribes to progress changes; Open tries the build again
 * and refreshes the rows. A row reports its go button through OnGoToQuest, which leads to the spin
 * screen, closes this one or does nothing. The reset button shows while allQuestData is complete,
 * and pressing it hands ResetQuests to the rewarded video as its callback.
 */
#include "screens/daily/DailyQuestGUIVesmar.h"

#include "platform/component_registry.h"
#include "platform/ui.h"
#include "progression/data/DailyQuestDataVesmar.h"
#include "progression/data/DataAssetField.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/rewards/RewardedVideoVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/daily/DailyQuestItemVesmar.h"
#include "screens/framework/GUIController.h"

HIDEOUT_COMPONENT(DailyQuestGUIVesmar) { DailyQuestGUIVesmar::RegisterFields(type); }

void DailyQuestGUIVesmar::RegisterFields(ComponentType& type) {
  BaseGUI::RegisterFields(type);
  type.Field("premiumTemplate", &DailyQuestGUIVesmar::premiumTemplate);
  type.Field("normalTemplate", &DailyQuestGUIVesmar::normalTemplate);
  type.Field("itemParent", &DailyQuestGUIVesmar::itemParent);
  type.Field("closeButtons", &DailyQuestGUIVesmar::closeButtons);
  type.Field("resetButton", &DailyQuestGUIVesmar::resetButton);
  type.CustomField("allQuestData", DataAssetField(&DailyQuestGUIVesmar::allQuestData));
  type.CustomField("questSpin", DataAssetField(&DailyQuestGUIVesmar::questSpin));
}

void DailyQuestGUIVesmar::SetUp() {
  BaseGUI::SetUp();
  BuildRows();
  for (Button* b : closeButtons)
    if (b) b->onClick.AddListener([this] { OnClickClose(); });
  if (resetButton) resetButton->onClick.AddListener([this] { OnClickResetButton(); });
  progressToken = DailyQuestDataVesmar::OnChangeProgres.Add([this](DailyQuestDataVesmar* q) { OnChangeQuestProgress(q); });
  ShowResetButton();
}

void DailyQuestGUIVesmar::OnDestroy() {
  // The event is shared by the whole class and the listener captures this, so it must be removed
  // before the screen is gone. A zero token means there is no subscription.
  if (progressToken) DailyQuestDataVesmar::OnChangeProgres.Remove(progressToken);
  progressToken = 0;
}

void DailyQuestGUIVesmar::BuildRows() {
  // Existing rows end the call here, so SetUp and Open can both call it without adding duplicates.
  // While the quest list is not loaded nothing is added, and the next Open tries again.
  if (!items.empty() || !itemParent) return;
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  ListDailyQuestDataVesmar* quests = store && store->IsDataLoaded ? store->DailyQuestDatas() : nullptr;
  if (!quests) return;
  for (DailyQuestDataVesmar* quest : quests->Datas) {
    if (!quest) continue;
    GameObject* go = GetWorld().Instantiate(quest->IsPremium ? premiumTemplate : normalTemplate, itemParent);
    auto* row = go ? go->GetComponent<DailyQuestItemVesmar>() : nullptr;
    if (!row) continue;
    // The quest for completing the others has nowhere to lead: its row offers no go button.
    if (allQuestData && quest->ID == allQuestData->ID && row->goButton) {
      row->goButton->gameObject->SetActive(false);
      // Clearing the pointer matters as much as hiding the object: ResetStates, which SetData
      // runs, would otherwise switch the button back on. This must therefore come before SetData.
      row->goButton = nullptr;
    }
    row->SetData(quest);
    row->OnGoToQuest = [this](DailyQuestItemVesmar* r) { OnGoToQuest(r); };
    items.push_back(row);
  }
}

void DailyQuestGUIVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  BaseGUI::Open(initParams, std::move(finish));
  BuildRows();  // the screen may have been made before the quest list was loaded
  for (DailyQuestItemVesmar* row : items) row->ResetStates();
  ShowResetButton();
}

void DailyQuestGUIVesmar::ShowResetButton() {
  if (resetButton) resetButton->gameObject->SetActive(allQuestData && allQuestData->IsCompleted());
}

void DailyQuestGUIVesmar::OnGoToQuest(DailyQuestItemVesmar* row) {
  if (!row || !row->Data) return;
  GUIController* gui = GUIController::Ins();
  // Quests are matched by ID rather than by pointer, here and in the other checks of this class.
  if (questSpin && row->Data->ID == questSpin->ID) {
    if (gui) {
      gui->ShowGUI(GUINamesVesmar::LuckySpin, {GUIParam(GUINamesVesmar::DailyQuest)});
      gui->HideGUI(GUINamesVesmar::DailyQuest);
    }
    return;
  }
  // This quest is advanced by the others listed on this screen, so the screen stays open.
  if (allQuestData && row->Data->ID == allQuestData->ID) return;
  OnClickClose();
}

void DailyQuestGUIVesmar::OnChangeQuestProgress(DailyQuestDataVesmar* quest) {
  // Only this quest decides whether the button shows, so progress on the others is ignored.
  if (quest && allQuestData && quest->ID == allQuestData->ID) ShowResetButton();
}

void DailyQuestGUIVesmar::OnClickClose() {
  if (GUIController* gui = GUIController::Ins()) gui->HideGUI(GUINamesVesmar::DailyQuest);
  else Close();
}

void DailyQuestGUIVesmar::OnClickResetButton() {
  RewardedVideoVesmar::Show("reset_daily", [this] { ResetQuests(); });
}

void DailyQuestGUIVesmar::ResetQuests() {
  // Hidden directly, without waiting for a progress event to run ShowResetButton.
  if (resetButton) resetButton->gameObject->SetActive(false);
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) store->ResetDailyQuest();
}
