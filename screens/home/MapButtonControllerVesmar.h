#pragma once
// One map on the home screen: its picture and name, the locked look with the missions still to
// complete, the unlocked look with its mission icons, the selection frame and the new badge.
#include <functional>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

class MapDataVesmar;

class MapButtonControllerVesmar : public Component {
 public:
  Image* mapIcon = nullptr;
  Button* button = nullptr;
  GameObject* unlockGroup = nullptr;
  GameObject* lockGroup = nullptr;
  GameObject* selectedGroup = nullptr;
  Text* unlockPriceText = nullptr;
  Text* mapNameText = nullptr;             // the map's name under its picture
  std::vector<Image*> questIcons;          // one per possible mission
  std::vector<SpritePtr> questSprites;     // [0] mission open, [1] mission complete
  GameObject* newIcon = nullptr;
  std::function<void(MapButtonControllerVesmar*)> onClick;

  MapDataVesmar* MapData() const { return mapData; }

  void Setup(MapDataVesmar* map, std::function<void(MapButtonControllerVesmar*)> click);
  // Refreshes the look from the store, unlocking the map once enough missions are complete.
  void UpdateButton();
  void UpdateSelect(bool isSelected);
  bool IsUnlocked() const;
  void OnButtonClick();
  void Start() override;

  // "Completed\n<done>/<need> Quests".
  static std::string UnlockText(int done, int need);

 private:
  void ShowQuestIcons();
  MapDataVesmar* mapData = nullptr;
  bool bound = false;
};
