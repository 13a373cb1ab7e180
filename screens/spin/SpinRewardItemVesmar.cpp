/*
 * Keeps one milestone button in step with the spin count and hands out its item once. The store's
 * count event drives OnSpinCountChange, which picks a state for Show to paint; OnClick checks the
 * conditions again by itself, then grants, saves and opens the reward screen.
 */
#include "screens/spin/SpinRewardItemVesmar.h"

#include <string>

#include "platform/component_registry.h"
#include "platform/ui.h"
#include "progression/data/DataAssetField.h"
#include "progression/data/RewardDataVesmar.h"
#include "progression/data/ShopDataVesmar.h"
#include "progression/rewards/RewardsVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"
#include "screens/spin/LuckySpinGUIVesmar.h"

HIDEOUT_COMPONENT(SpinRewardItemVesmar) { SpinRewardItemVesmar::RegisterFields(type); }

void SpinRewardItemVesmar::RegisterFields(ComponentType& type) {
  type.Field("value", &SpinRewardItemVesmar::value);
  type.Field("curEffect", &SpinRewardItemVesmar::curEffect);
  type.Field("rewardButton", &SpinRewardItemVesmar::rewardButton);
  type.Field("bgImage", &SpinRewardItemVesmar::bgImage);
  type.Field("icon", &SpinRewardItemVesmar::icon);
  type.CustomField("bgColors", [](Component* c, const Json& j, LoadContext& ctx) -> std::string {
    std::vector<Color> colors;
    if (auto err = engine::ReadField(j, colors, ctx); !err.empty()) return err;
    // Show indexes bgColors with 0 to 2, so any other count is refused before the defaults are
    // touched.
    if (colors.size() != 3) return "expected 3 colours (not met, claimable, claimed)";
    for (size_t i = 0; i < 3; ++i) static_cast<SpinRewardItemVesmar*>(c)->bgColors[i] = colors[i];
    return {};
  });
  type.CustomField("dataReward", DataAssetField(&SpinRewardItemVesmar::dataReward));
  type.Field("spinGUI", &SpinRewardItemVesmar::spinGUI);
  type.Field("levelText", &SpinRewardItemVesmar::levelText);
}

void SpinRewardItemVesmar::Start() {
  if (icon && dataReward && dataReward->Avatar) icon->SetSprite(MakeSprite(dataReward->Avatar));
  if (levelText) levelText->SetText(std::to_string(value));
  if (rewardButton) rewardButton->onClick.AddListener([this] { OnClick(); });
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) {
    countToken = store->OnSpinCountChange.Add([this](int32_t count) { OnSpinCountChange(count); });
    // The event reports later changes, so the present count is fed in by hand for the first
    // painting.
    OnSpinCountChange(store->SpinCount());
  }
}

void SpinRewardItemVesmar::OnDestroy() {
  if (DataManagerVesmar* store = DataManagerVesmar::Ins(); store && countToken) store->OnSpinCountChange.Remove(countToken);
  countToken = 0;
}

// The state is the index into bgColors: 0 not met, 1 claimable, 2 claimed. Only state 1 can be
// pressed and has the effect on.
void SpinRewardItemVesmar::Show(int state) {
  if (bgImage) bgImage->SetColor(bgColors[state]);
  if (rewardButton) rewardButton->SetInteractable(state == 1);
  if (curEffect) curEffect->SetActive(state == 1);
}

void SpinRewardItemVesmar::OnSpinCountChange(int32_t count) {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  // With value 10, a count of 9 gives state 0; a count of 10 gives 1 while the item is locked and
  // 2 once it is owned, by whatever route it was unlocked.
  if (count < value) Show(0);
  else Show(store && store->IsUnLockSkin(dataReward) ? 2 : 1);
}

void SpinRewardItemVesmar::OnClick() {
  // No claim while the wheel turns, so the reward screen does not open over a running spin.
  if (spinGUI && spinGUI->IsSpinning()) return;
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  // Claimable once: the count must have reached the milestone and the item must still be locked.
  if (!store || !dataReward || store->SpinCount() < value || store->IsUnLockSkin(dataReward)) return;
  RewardDataVesmar reward;
  reward.Type = RewardTypeNextBot::ShopItem;
  reward.ShopReward = dataReward;
  RewardsVesmar::Apply(*store, reward);
  RewardsVesmar::Commit();
  // Unlocking an item is no change of the spin count, so the claimed state is painted here
  // directly.
  Show(2);
  // Opened after the save, so leaving the game on the reward screen does not lose the item.
  if (GUIController* gui = GUIController::Ins())
    gui->ShowGUI(GUINamesVesmar::Reward, {GUIParam(reward), GUIParam(false), GUIParam("Get"), GUIParam(true)});
}
