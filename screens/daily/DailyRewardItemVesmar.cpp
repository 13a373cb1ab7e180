/*
 * Draws one calendar cell. SetData writes the picture and texts, which stay fixed, and then calls
 * ResetStates, which asks the store for the day's state and sets the tint and the tick. The
 * calendar screen calls ResetStates again on opening and after a claim.
 */
#include "screens/daily/DailyRewardItemVesmar.h"

#include <string>

#include "platform/component_registry.h"
#include "progression/data/DailyRewardDatasVesmar.h"
#include "progression/data/ShopDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"

HIDEOUT_COMPONENT(DailyRewardItemVesmar) { DailyRewardItemVesmar::RegisterFields(type); }

void DailyRewardItemVesmar::RegisterFields(ComponentType& type) {
  type.Field("bgImage", &DailyRewardItemVesmar::bgImage);
  type.Field("titleText", &DailyRewardItemVesmar::titleText);
  type.Field("valueText", &DailyRewardItemVesmar::valueText);
  type.Field("iconImage", &DailyRewardItemVesmar::iconImage);
  type.Field("claimedBg", &DailyRewardItemVesmar::claimedBg);
  type.Field("unclaimBg", &DailyRewardItemVesmar::unclaimBg);
  type.Field("claimableBg", &DailyRewardItemVesmar::claimableBg);
  type.Field("claimedMark", &DailyRewardItemVesmar::claimedMark);
}

void DailyRewardItemVesmar::SetData(int day, const DailyRewardDataVesmar& data) {
  currentDay = day;
  // A shop reward without its item is treated as a plain one and shows its number instead of an
  // ID.
  const bool item = data.Type == RewardTypeNextBot::ShopItem && data.ShopReward;
  // An item cell without a picture of its own shows the item.
  const ImagePtr& picture = data.RewardIcon ? data.RewardIcon : item ? data.ShopReward->Avatar : data.RewardIcon;
  if (iconImage && picture) iconImage->SetSprite(MakeSprite(picture));
  if (valueText) valueText->SetText(item ? data.ShopReward->ID : std::to_string(data.value));
  // Index 0 reads "Day 1".
  if (titleText) titleText->SetText("Day " + std::to_string(day + 1));
  ResetStates();
}

void DailyRewardItemVesmar::ResetStates() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  if (!store) return;
  const bool claimed = store->IsClaimedRewardAt(currentDay);
  // The store's current day acts as an exclusive bound: at 3, indexes 0 to 2 are open and those
  // not yet claimed are claimable, while index 3 is still closed.
  const bool claimable = !claimed && currentDay < store->CurrentDailyRewardDay();
  if (bgImage) bgImage->SetColor(claimed ? claimedBg : claimable ? claimableBg : unclaimBg);
  if (claimedMark) claimedMark->SetActive(claimed);
}
