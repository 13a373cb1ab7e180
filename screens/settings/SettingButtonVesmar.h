#pragma once
// One switch of the settings screen: vibration, effects, music or all sound. Shows its label and
// its state; a click flips the stored switch (the audio manager's for sounds, so the mixer
// follows at once).
#include <string>
#include <vector>

#include "match/vocabulary/Vocabulary.h"
#include "platform/scene.h"
#include "platform/ui.h"

class ComponentType;

class SettingButtonVesmar : public Component {
 public:
  SettingTypeNextBot type = SettingTypeNextBot::Vibrate;
  std::vector<SpritePtr> sprites;   // [0] on, [1] off
  std::vector<Color> colors;        // tint of mainImage without sprites: [0] on, [1] off
  Image* mainImage = nullptr;
  Text* displayText = nullptr;      // the label ("Music:")
  Text* stateText = nullptr;        // optional: "On" or "OFF"
  Button* button = nullptr;         // the Button on this object when unset
  bool isActive = false;

  void Start() override;
  // Reads the stored switch and shows it.
  void SetUp();
  void OnClick();
  static std::string GetOnOff(bool isActive) { return isActive ? "On" : "OFF"; }
  // The stored state of a switch type.
  static bool StoredState(SettingTypeNextBot type);

  static void RegisterFields(ComponentType& type);

 private:
  void ShowState();
  bool wired = false;
};
