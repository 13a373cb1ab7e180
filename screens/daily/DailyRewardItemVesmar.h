#pragma once
// One cell of the daily-reward calendar: its day, its reward and its state (claimed, claimable,
// not yet open) shown by its background.
#include <cstdint>

#include "platform/scene.h"
#include "platform/ui.h"

class ComponentType;
struct DailyRewardDataVesmar;

class DailyRewardItemVesmar : public Component {
 public:
  Image* bgImage = nullptr;
  Text* titleText = nullptr;
  Text* valueText = nullptr;
  Image* iconImage = nullptr;
  // The three states tint the cell's panel (one sprite, three colours).
  Color claimedBg{0.2f, 0.25f, 0.35f, 1}, unclaimBg{0.08f, 0.1f, 0.18f, 1}, claimableBg{0.2f, 0.6f, 0.35f, 1};
  GameObject* claimedMark = nullptr;  // the tick over a claimed cell
  int32_t currentDay = 0;             // 0-based

  void SetData(int day, const DailyRewardDataVesmar& data);
  void ResetStates();

  static void RegisterFields(ComponentType& type);
};
