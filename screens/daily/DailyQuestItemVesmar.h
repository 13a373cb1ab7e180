#pragma once
// One row of the quest screen: title, reward, progress, and the go / claim buttons or the claimed
// mark. It follows its quest's progress by itself.
#include <functional>

#include "platform/scene.h"

class Button;
class ComponentType;
class DailyQuestDataVesmar;
class Image;
class Text;

class DailyQuestItemVesmar : public Component {
 public:
  Text* titleText = nullptr;
  Text* valueText = nullptr;
  Text* progressText = nullptr;
  Button* goButton = nullptr;
  Button* claimButton = nullptr;
  Image* progressImage = nullptr;  // filled horizontally by the progress
  GameObject* claimedGroup = nullptr;
  DailyQuestDataVesmar* Data = nullptr;
  std::function<void(DailyQuestItemVesmar*)> OnGoToQuest;

  void SetData(DailyQuestDataVesmar* data);
  void ResetStates();
  // The claim button's action: pays the quest once, then shows the claimed mark.
  void OnClickClaim();

  void Start() override;
  void OnDestroy() override;

  static void RegisterFields(ComponentType& type);

 private:
  int progressToken = 0;
};
