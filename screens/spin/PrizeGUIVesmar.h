#pragma once
// The prize boxes: a cycle of three keys opens three of the boxes; one box holds the best prize
// (a locked skin or hat, else 2000 coins), the others coins drawn from the coin table. Two more
// cycles can be had for rewarded videos.
//
// Keys are the ones collected in matches: a cycle takes up to keyReset of them, and each box
// opened spends one in the same save as its prize, so a kill never loses a key or pays twice.
#include <cstdint>
#include <vector>

#include "screens/framework/BaseGUI.h"

class Button;
class DailyQuestDataVesmar;
class Image;
class PrizeBoxVesmar;
class SpinRewardDataVesmar;

class PrizeGUIVesmar : public BaseGUI {
 public:
  std::vector<PrizeBoxVesmar*> boxs;
  Button* doneButton = nullptr;
  Button* moreKeyButton = nullptr;
  Image* glowLight = nullptr;
  std::vector<Image*> keys;  // key icons, one per key of the cycle
  DailyQuestDataVesmar* openBoxQuest = nullptr;
  Image* bestPrizeIcon = nullptr;
  GameObject* coinBestPrize = nullptr;  // shown when the best prize is coins
  SpinRewardDataVesmar* coinTable = nullptr;  // coin amounts of the boxes, by weight out of 1000
  int32_t keyCount = 3;
  static constexpr int32_t keyReset = 3;
  static constexpr int32_t BEST_PRIZE_COINS = 2000;
  static constexpr int32_t MAX_OPEN = 9;  // three cycles
  int32_t numOpen = 0;

  void SetUp() override;
  void Start() override;
  void Update() override;
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;

  void ResetBoxs();
  // Opens the box with a key: nothing without one, or when it is open already.
  void OnClickBox(PrizeBoxVesmar* box);
  void OnClickMoreKey();
  void OnClickDone();
  // Coins of a coin box for a draw r in 0..999; 0 when the table can give nothing.
  int32_t CoinsFor(int r) const;

  static void RegisterFields(ComponentType& type);

 private:
  void ShowKeys();
  void ShowEndButtons();
  void PlayGlow();
  bool bound = false;
};
