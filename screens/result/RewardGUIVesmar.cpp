/*
 * Shows a single reward as an icon with a text and pays it out, at once or on request. Open copies
 * the reward out of its parameters and draws it; in claim mode it also pays it there and then,
 * while in offer mode the get button pays after a watched video, or directly when no ad is
 * available. Both ways end in the static Claim, which needs the store but not the screen. The lose
 * and claim buttons only close.
 */
#include "screens/result/RewardGUIVesmar.h"

#include <string>

#include "platform/component_registry.h"
#include "platform/ui_particles.h"
#include "progression/data/ShopDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/UiTweens.h"
#include "screens/framework/ScreenAds.h"

HIDEOUT_COMPONENT(RewardGUIVesmar) { RewardGUIVesmar::RegisterFields(type); }

void RewardGUIVesmar::RegisterFields(ComponentType& type) {
  using C = RewardGUIVesmar;
  BaseGUI::RegisterFields(type);
  type.Field("rewardIcon", &C::rewardIcon);
  type.Field("rewardText", &C::rewardText);
  type.Field("coinSprite", &C::coinSprite);
  type.Field("getItButton", &C::getItButton);
  type.Field("loseItButton", &C::loseItButton);
  type.Field("loseItParent", &C::loseItParent);
  type.Field("claimButton", &C::claimButton);
  type.Field("getText", &C::getText);
  type.Field("rewardEffect", &C::rewardEffect);
}

namespace {
// any_cast matches the exact stored type, so a value, a pointer and a const pointer are tried in
// turn. An empty list, a null pointer or any other type gives nullopt, and the screen then opens
// without a reward.
std::optional<RewardDataVesmar> RewardParam(const GUIParams& params) {
  if (params.empty()) return std::nullopt;
  const std::any& box = params[0];
  if (const auto* value = std::any_cast<RewardDataVesmar>(&box)) return *value;
  if (const auto* pointer = std::any_cast<RewardDataVesmar*>(&box); pointer && *pointer) return **pointer;
  if (const auto* pointer = std::any_cast<const RewardDataVesmar*>(&box); pointer && *pointer) return **pointer;
  return std::nullopt;
}

bool OwnsItem(const RewardDataVesmar& reward) {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  return store && reward.ShopReward && store->IsUnLockSkin(reward.ShopReward);
}

void SetShown(Button* button, bool shown) {
  if (button) button->gameObject->SetActive(shown);
}
}  // namespace

void RewardGUIVesmar::SetUp() {
  BaseGUI::SetUp();
  if (getItButton) getItButton->onClick.AddListener([this] { OnClickGetItButton(); });
  if (loseItButton) loseItButton->onClick.AddListener([this] { OnClickLoseItButton(); });
  if (claimButton) claimButton->onClick.AddListener([this] { OnClickLoseItButton(); });
}

// A newly unlocked item ends the claim without coins. An item already owned falls through to the
// coins: with 50 held and a value of 30 the store is set to 80. A value of zero or less pays
// nothing.
void RewardGUIVesmar::Claim(const RewardDataVesmar& reward) {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  if (!store) return;
  if (reward.Type == RewardTypeNextBot::ShopItem && reward.ShopReward && !store->IsUnLockSkin(reward.ShopReward)) {
    store->UnLockSkin(reward.ShopReward);
    return;
  }
  if (reward.value > 0) store->SetCoin(store->Coin() + reward.value);
}

void RewardGUIVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  const bool wasOpen = isOpenning;
  BaseGUI::Open(initParams, std::move(finish));
  // A repeated Open of a screen already up stops here, or claim mode would pay a second time.
  if (wasOpen) return;
  reward = RewardParam(initParams);
  if (getText) getText->SetText(GetGUIParam<std::string>(initParams, 2, "Get"));
  // Must run before Claim: once the item is unlocked, OwnsItem turns true and the screen would
  // show coins instead of the item.
  ShowReward();
  const bool offer = GetGUIParam<bool>(initParams, 1, false);
  if (!offer && reward) Claim(*reward);
  SetShown(claimButton, !offer);
  SetShown(getItButton, offer);
  SetShown(loseItButton, offer);
  if (loseItParent) {
    SetScale(loseItParent->transform, 0);
    Transform* parent = loseItParent->transform;
    Tweens::DelayedCall(2, [parent] { ScaleTo(parent, 1, 0.5f); }).SetUpdate(true).SetTarget(parent);
  }
  if (rewardEffect) rewardEffect->Play();
}

void RewardGUIVesmar::ShowReward() {
  if (!reward) {
    if (rewardText) rewardText->SetText("");
    return;
  }
  const bool asCoins = reward->Type == RewardTypeNextBot::Coin || !reward->ShopReward || OwnsItem(*reward);
  if (asCoins) {
    if (rewardIcon) rewardIcon->SetSprite(coinSprite);
    if (rewardText) rewardText->SetText("+" + std::to_string(reward->value));
  } else {
    if (rewardIcon && reward->ShopReward->Avatar) rewardIcon->SetSprite(MakeSprite(reward->ShopReward->Avatar));
    if (rewardText) rewardText->SetText(reward->ShopReward->ID);
  }
}

void RewardGUIVesmar::CloseSelf() {
  if (GUIController* gui = GUIController::Ins()) gui->HideGUI(gameObject->name);
  else Close();
}

void RewardGUIVesmar::OnClickGetItButton() {
  if (!isOpenning) return;
  // The reward is copied because the video callback runs after the screen has closed. The callback
  // captures this copy and not the screen.
  std::optional<RewardDataVesmar> granted = reward;
  CloseSelf();
  if (!granted) return;
  if (ScreenAds::Available())
    ScreenAds::ShowRewardedVideo("get_reward", [granted](bool watched) {
      if (watched) Claim(*granted);
    });
  else
    Claim(*granted);
}

void RewardGUIVesmar::OnClickLoseItButton() {
  if (isOpenning) CloseSelf();
}
