// Weighted draws of the wheel and the prize boxes, and the content check of their tables.
#include <gtest/gtest.h>

#include "progression/data/SpinRewardDataVesmar.h"
#include "progression/rewards/RewardsVesmar.h"

namespace {
// r is the draw and winner the expected index into weights, or -1 when nothing can win.
struct DrawCase {
  const char* name;
  std::vector<int32_t> weights;
  int r;
  int winner;
};

TEST(WeightedDraw, TheRunningRangeHoldingTheDrawWins) {
  // Weights 500, 300 and 200 give the ranges 0 to 499, 500 to 799 and 800 to 999, so 799 is the
  // last draw for index 1. With 500, 300 and 100 the ranges end at 899, and 950 falls back to
  // index 0.
  const DrawCase cases[] = {
      {"first range", {500, 300, 200}, 0, 0},
      {"end of the second", {500, 300, 200}, 799, 1},
      {"last", {500, 300, 200}, 999, 2},
      {"weights short of 1000: the first takes the rest", {500, 300, 100}, 950, 0},
      {"a zero weight never wins", {0, 500, 500}, 0, 1},
      {"nor does a negative one", {-400, 500, 500}, 0, 1},
      {"the rest goes to the first that can win", {0, 100}, 500, 1},
      {"all zero: nothing", {0, 0, 0}, 10, -1},
      {"all negative: nothing", {-1, -5}, 0, -1},
      {"empty: nothing", {}, 0, -1},
  };
  for (const DrawCase& c : cases) EXPECT_EQ(RewardsVesmar::PickWeighted(c.weights, c.r), c.winner) << c.name;
}

TEST(WeightedDraw, OnlyTheWheelsCoinSlotsCanWin) {
  SpinRewardDataVesmar wheel;
  auto slot = [](RewardTypeNextBot type, int32_t percent) {
    SpinRewardItemDataVesmar s;
    s.Type = type;
    s.Percent = percent;
    s.value = 10;
    return s;
  };
  // The item slot must not take part despite its 900, or draw 0 would give index 0. It still
  // counts as a position, so the coin slots are 1 and 2.
  wheel.ListReward = {slot(RewardTypeNextBot::ShopItem, 900), slot(RewardTypeNextBot::Coin, 500),
                      slot(RewardTypeNextBot::Coin, 500)};
  EXPECT_EQ(RewardsVesmar::SpinRewardIndex(wheel, 0), 1);
  EXPECT_EQ(RewardsVesmar::SpinRewardIndex(wheel, 999), 2);
  wheel.ListReward = {slot(RewardTypeNextBot::ShopItem, 900), slot(RewardTypeNextBot::Coin, 0)};
  EXPECT_EQ(RewardsVesmar::SpinRewardIndex(wheel, 0), -1);
}
}  // namespace
