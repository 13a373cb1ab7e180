#pragma once
// The home screen until its own screen lands: the game's title, the selected map, Play, the coin
// balance, and the hub's buttons leading to the other screens. Play loads the selected map.
#include "screens/framework/PlainGUI.h"

#include <cstdint>

#include "platform/tween.h"

class Button;
class Image;
class MapDataVesmar;
class Text;

class PlaceholderHomeGUI : public PlainGUI {
 public:
  Text* mapNameText = nullptr;
  Text* coinText = nullptr;
  Button* playButton = nullptr;
  Button* nextMapButton = nullptr;  // steps through the unlocked maps
  Image* blackBG = nullptr;         // full-screen cover for the fade between two camera loops
  TweenSequence homeCamTween;
  int selectedMap = -1;             // position in the map list

  void SetUp() override;
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;
  void Close(std::function<void()> finish = {}) override;
  void OnDestroy() override;

  // The selected map, or null while the map list is not loaded.
  MapDataVesmar* SelectedMap() const;
  void OnPlayButtonClick();
  void SelectNextMap();
  // The camera reached the end of its path round the map: fade out, back to the start, fade in.
  void OnCameraEndMove();

  static void RegisterFields(ComponentType& type);

 private:
  void ShowCoins();
  void ShowMap();
  int coinToken = 0;
  uint64_t cameraToken = 0;
};
