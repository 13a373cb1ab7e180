#pragma once
// Granting rewards: every grant is one save of the preference store, holding the reward and the
// flag that it was claimed together, so a game killed at any moment has paid it exactly once or
// not at all.
#include <cstdint>
#include <vector>

class DataManagerVesmar;
class SpinRewardDataVesmar;
struct RewardDataVesmar;

namespace RewardsVesmar {
// Whether the reward is an item the player already owns (it is then worth its value in coins).
bool IsOwnedItem(const RewardDataVesmar& reward);
// Writes the reward: a locked item is unlocked (and equipped), anything else adds `value` coins.
// Not saved: the caller commits it with its claimed flag.
void Apply(DataManagerVesmar& store, const RewardDataVesmar& reward);
// Makes every write so far one durable step (a failed save keeps them for the next one, logged).
void Commit();

// The winner of a weighted draw: `r` (0..999) walks the entries with a positive weight in order,
// the first whose running range holds r wins; when the weights add up to r or less, the first
// such entry wins. -1 when no entry has a positive weight (the table grants nothing).
int PickWeighted(const std::vector<int32_t>& weights, int r);
// The wheel's winning slot for r: only coin slots take part. -1 when none can win.
int SpinRewardIndex(const SpinRewardDataVesmar& wheel, int r);

// The daily-reward calendar: claims the earliest open cell that is not claimed, granting its
// reward in the same save as the claimed flag. The day index, or -1 when no cell is claimable.
int ClaimEarliestDailyReward(DataManagerVesmar& store);
}  // namespace RewardsVesmar
