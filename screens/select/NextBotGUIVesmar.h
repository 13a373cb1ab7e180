#pragma once
// The bonus-match offer: a match in the NextBot mode as a Hider with a random weapon, paid with
// a rewarded video; the no-thanks button pops in after a delay. Shown over the home screen; the
// match is played on the map behind it.
#include <string>

#include "screens/framework/BaseGUI.h"

class Button;
class DailyQuestDataVesmar;

class NextBotGUIVesmar : public BaseGUI {
 public:
  static constexpr float SCALE_SECONDS = 0.5f;

  Button* noThanksButton = nullptr;
  Button* playButton = nullptr;
  Transform* noThanksButtonParent = nullptr;  // scaled in after the delay
  float timeWaitShowNoThanks = 2;             // seconds of real time
  std::string playQuestPath;                  // the daily quest a bonus match counts for
  DailyQuestDataVesmar* playQuest = nullptr;  // loaded from playQuestPath on first use

  void SetUp() override;
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;
  void Close(std::function<void()> finish = {}) override;
  void ShowNoThanksButton();
  void OnClickNoThanksButton();
  void OnClickPlayButton();
  void OnPlay();
  bool VideoPending() const { return videoPending; }

  static void RegisterFields(ComponentType& type);

 private:
  bool videoPending = false;
};
