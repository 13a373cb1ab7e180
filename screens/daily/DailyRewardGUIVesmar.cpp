/*
 * Shows the reward calendar and claims its earliest open day. FillCells binds cells to days once;
 * Open then refreshes their states and the claim button. A claim goes through RewardsVesmar,
 * redraws the matching cell and opens the reward screen. Closing runs the caller's action, if
 * there is one, and returns to the home screen.
 */
#include "screens/daily/DailyRewardGUIVesmar.h"

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "progression/data/DailyRewardDatasVesmar.h"
#include "progression/rewards/RewardsVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/daily/DailyRewardItemVesmar.h"
#include "screens/framework/GUIController.h"

HIDEOUT_COMPONENT(DailyRewardGUIVesmar) { DailyRewardGUIVesmar::RegisterFields(type); }

void DailyRewardGUIVesmar::RegisterFields(ComponentType& type) {
  BaseGUI::RegisterFields(type);
  type.Field("dailyItems", &DailyRewardGUIVesmar::dailyItems);
  type.Field("closeButtons", &DailyRewardGUIVesmar::closeButtons);
  type.Field("claimButton", &DailyRewardGUIVesmar::claimButton);
}

void DailyRewardGUIVesmar::SetUp() {
  BaseGUI::SetUp();
  FillCells();
  for (Button* b : closeButtons)
    if (b) b->onClick.AddListener([this] { OnClickClose(); });
  if (claimButton) claimButton->onClick.AddListener([this] { OnClickClaimButton(); });
}

void DailyRewardGUIVesmar::FillCells() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  DailyRewardDatasVesmar* calendar = store ? store->DailyRewardDatas() : nullptr;
  // The flag is set only once a calendar exists, so when SetUp runs too early the work is left to
  // a later Open.
  if (filled || !calendar) return;
  filled = true;
  if (calendar->Datas.size() < dailyItems.size())
    Log::Error("[DailyReward] " + std::to_string(dailyItems.size()) + " cells but " +
               std::to_string(calendar->Datas.size()) + " rewards; the extra cells are hidden");
  for (size_t i = 0; i < dailyItems.size(); ++i) {
    if (!dailyItems[i]) continue;
    // With 7 cells and 5 rewards, indexes 5 and 6 are hidden. Rewards beyond the last cell are not
    // shown.
    const bool has = i < calendar->Datas.size();
    dailyItems[i]->gameObject->SetActive(has);
    if (has) dailyItems[i]->SetData(static_cast<int>(i), calendar->Datas[i]);
  }
}

void DailyRewardGUIVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  BaseGUI::Open(initParams, std::move(finish));
  // Cleared first, so an action passed to an earlier opening cannot run when this one closes. Only
  // a parameter held as exactly std::function<void()> is taken; another type leaves OnClose empty.
  OnClose = nullptr;
  if (!initParams.empty())
    if (const auto* action = std::any_cast<std::function<void()>>(&initParams[0])) OnClose = *action;
  FillCells();
  for (DailyRewardItemVesmar* cell : dailyItems)
    if (cell) cell->ResetStates();
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  if (claimButton) claimButton->SetInteractable(store && store->CanRewardDaily());
}

void DailyRewardGUIVesmar::OnClickClose() {
  if (OnClose) OnClose();
  GUIController* gui = GUIController::Ins();
  if (!gui) {
    Close();
    return;
  }
  gui->ShowGUI(GUINamesVesmar::Home, {GUIParam(false)});
  gui->HideGUI(GUINamesVesmar::DailyReward);
}

void DailyRewardGUIVesmar::OnClickClaimButton() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  if (!store) return;
  const int day = RewardsVesmar::ClaimEarliestDailyReward(*store);  // the reward and its flag, one save
  // A negative day means nothing was claimed, so no cell changes and no reward screen opens.
  // Otherwise it is the zero-based index used both by the cells and by Datas.
  if (day >= 0) {
    for (DailyRewardItemVesmar* cell : dailyItems)
      if (cell && cell->currentDay == day) cell->ResetStates();
    const DailyRewardDataVesmar& reward = store->DailyRewardDatas()->Datas[static_cast<size_t>(day)];
    if (GUIController* gui = GUIController::Ins())
      gui->ShowGUI(GUINamesVesmar::Reward,
                   {GUIParam(RewardDataVesmar(reward)), GUIParam(true), GUIParam("x2 Reward")});
  }
  // Asked again after the claim, because another day may still be open; the button then stays
  // enabled.
  if (claimButton) claimButton->SetInteractable(store->CanRewardDaily());
}
