/*
 * Turns rewards into store writes and draws winners by weight. Apply leaves its writes unsaved and
 * Commit saves them, so the claim sets its flag, applies the reward and commits last. The wheel
 * draw reuses PickWeighted.
 */
#include "progression/rewards/RewardsVesmar.h"

#include "platform/log.h"
#include "platform/preferences.h"
#include "progression/data/DailyRewardDatasVesmar.h"
#include "progression/data/ShopDataVesmar.h"
#include "progression/data/SpinRewardDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"

namespace RewardsVesmar {

bool IsOwnedItem(const RewardDataVesmar& reward) {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  return reward.Type == RewardTypeNextBot::ShopItem && reward.ShopReward && store && store->IsUnLockSkin(reward.ShopReward);
}

void Apply(DataManagerVesmar& store, const RewardDataVesmar& reward) {
  if (reward.Type == RewardTypeNextBot::ShopItem && reward.ShopReward && !store.IsUnLockSkin(reward.ShopReward)) {
    store.UnLockSkin(reward.ShopReward);
    return;
  }
  store.AddCoin(reward.value);
}

void Commit() {
  if (!Preferences().Save()) Log::Warning("[Rewards] a grant is kept for the next save");
}

int PickWeighted(const std::vector<int32_t>& weights, int r) {
  int first = -1;
  int64_t sum = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] <= 0) continue;
    if (first < 0) first = static_cast<int>(i);
    // With weights {10, 0, 30}, r = 9 gives 0 and r = 10 gives 2; r = 40 lies past the end and
    // gives 0.
    if (sum <= r && r < sum + weights[i]) return static_cast<int>(i);
    sum += weights[i];
  }
  return first;
}

int SpinRewardIndex(const SpinRewardDataVesmar& wheel, int r) {
  std::vector<int32_t> weights;
  // Slots that may not win get weight 0 instead of being left out, so the result still indexes
  // ListReward.
  for (const auto& slot : wheel.ListReward) weights.push_back(slot.Type == RewardTypeNextBot::Coin ? slot.Percent : 0);
  return PickWeighted(weights, r);
}

int ClaimEarliestDailyReward(DataManagerVesmar& store) {
  DailyRewardDatasVesmar* calendar = store.DailyRewardDatas();
  if (!calendar) return -1;
  const int cells = static_cast<int>(calendar->Datas.size());
  const int open = store.CurrentDailyRewardDay();
  for (int day = 0; day < cells && day < open; ++day) {
    // Skipped days stay claimable: with 3 cells open and cell 0 claimed, this grants cell 1.
    if (store.IsClaimedRewardAt(day)) continue;
    store.ClaimRewardAt(day);
    Apply(store, calendar->Datas[static_cast<size_t>(day)]);
    Commit();
    return day;
  }
  return -1;
}

}  // namespace RewardsVesmar
