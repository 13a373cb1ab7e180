#pragma once
// The rating prompt: one to five stars. Four or five open the app's store page and end the
// prompts for good; fewer stars, or the refuse button, close it (a second refusal in a run ends
// the prompts too).
#include <functional>
#include <vector>

#include "platform/ui.h"
#include "screens/framework/BaseGUI.h"

class StarButtonVesmar;

class RateGUIVesmar : public BaseGUI {
 public:
  static constexpr float WAIT_SECONDS = 0.5f;   // real time before the popup shrinks
  static constexpr float SCALE_SECONDS = 0.5f;  // grow-in and shrink

  Transform* mainPopup = nullptr;
  std::vector<StarButtonVesmar*> stars;
  std::vector<SpritePtr> starSprites;  // [0] empty, [1] filled
  std::vector<Color> starColors;       // tints: [0] empty, [1] filled
  Button* refuseButton = nullptr;
  bool isWaitClose = false;
  int numShow = 0;                     // openings in this run
  std::function<void()> onClosed;      // runs once, when the prompt next closes

  void SetUp() override;
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;
  void Close(std::function<void()> finish = {}) override;
  void OnSelectStar(int star);
  void OnClickRefuse();

  static void RegisterFields(ComponentType& type);

 private:
  void Rate();
  void Refuse();
  void ShowStars(int filledUpTo);
  void ShrinkAndClose();
};
