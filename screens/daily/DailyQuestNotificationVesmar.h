#pragma once
// The home screen's quest badge: shown, and wiggling, while a complete quest waits to be claimed.
#include "platform/scene.h"

class ClockWiseAnimation;
class ComponentType;

class DailyQuestNotificationVesmar : public Component {
 public:
  ClockWiseAnimation* notiAnim = nullptr;
  GameObject* tick = nullptr;

  void Check();
  void Start() override;
  void OnDestroy() override;

  static void RegisterFields(ComponentType& type);

 private:
  int progressToken = 0, claimToken = 0;
};
