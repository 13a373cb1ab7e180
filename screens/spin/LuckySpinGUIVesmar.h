#pragma once
// The lucky spin: a six-slot wheel won by weight among its coin slots, a free spin every
// TIME_DELAY_SPIN seconds of wall-clock time (the time of the last one is stored), spins for a
// rewarded video, the spin-count bar with its milestone rewards, and the way to the prize boxes.
#include <string>
#include <vector>

#include "platform/audio.h"
#include "screens/framework/BaseGUI.h"

class Button;
class DailyQuestDataVesmar;
class LuckySpinAnimVesmar;
class Slider;
class SpinItemVesmar;
class SpinRewardDataVesmar;
class Text;
class Timer;
class Transform;

class LuckySpinGUIVesmar : public BaseGUI {
 public:
  SpinRewardDataVesmar* rewardsData = nullptr;
  Prefab spinItemTemplate;
  Transform* spinItemParent = nullptr;
  LuckySpinAnimVesmar* spinner = nullptr;
  Button* freeSpinButton = nullptr;
  Button* watchToSpinButton = nullptr;
  Button* backButton = nullptr;
  GameObject* timerGroup = nullptr;
  Timer* timer = nullptr;
  Slider* progressSlider = nullptr;
  Text* progressText = nullptr;
  DailyQuestDataVesmar* spinQuest = nullptr;
  AudioClipPtr spinSound;
  Button* prizeButton = nullptr;  // to the prize boxes
  Text* keyText = nullptr;        // the keys collected, on the prize button
  std::vector<SpinItemVesmar*> spinItems;
  bool isSpinning = false;
  bool isFirstOpen = true;
  std::string prevGUI;

  void SetUp() override;
  void Start() override;
  void OnDestroy() override;
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;
  void Close(std::function<void()> finish = {}) override;

  bool IsSpinning() const { return isSpinning; }
  void SetUpSpin();
  void ResetProgress();
  void CheckFreeSpin();
  void StartTimerFreeSpin(int second);
  // The won slot (a coin slot by weight), or -1 when the wheel's weights can give nothing.
  int GetRewardIndex() const;
  // One spin: counts it, grants the slot in one save, turns the wheel and shows the reward.
  // False (the no-reward notice shows, nothing is counted) when the wheel can give nothing.
  bool SpinSingle();

  void OnClickSpineFree();
  void OnClickWatchSpinButton();
  void OnClickBackButton();
  void OnClickPrizeButton();

  static void RegisterFields(ComponentType& type);

 private:
  bool Busy() const { return isSpinning || isAnimating; }
  void ShowKeys();
  int keyToken = 0;
  bool setUpDone = false;
};
