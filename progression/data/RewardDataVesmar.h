#pragma once
// The one reward shape of daily rewards, the lucky spin and the reward screen: coins or an item.
#include <cstdint>

#include "match/vocabulary/Vocabulary.h"

class ShopDataVesmar;

struct RewardDataVesmar {
  RewardTypeNextBot Type = RewardTypeNextBot::Coin;
  ShopDataVesmar* ShopReward = nullptr;  // given when Type is ShopItem
  int32_t value = 0;                     // coins given when Type is Coin
};
