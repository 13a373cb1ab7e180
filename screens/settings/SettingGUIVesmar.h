#pragma once
// The settings screen, and the pause screen of a match. Parameters: [0] int type (0 settings
// from the home screen, 1 pause from the match), [1] the current map's record (pause only).
// As pause it stops game time, silences effects and music, lists the map's missions and offers
// RESUME and HOME. Closing applies the switches, stores the camera sensitivity and resumes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ui.h"
#include "screens/framework/BaseGUI.h"

class Button;
class GameObject;
struct MapMissionDataVesmar;
class RectTransform;
class Slider;
class Text;

class SettingGUIVesmar : public BaseGUI {
 public:
  static constexpr float TOAST_SECONDS = 2.0f;

  Button* backButton = nullptr;
  Button* homeButton = nullptr;
  Button* returnButton = nullptr;
  Slider* sensitivitySlider = nullptr;
  RectTransform* settingButton = nullptr;  // the column of switches
  RectTransform* bgImage = nullptr;        // the panel
  GameObject* pauseGroup = nullptr;        // shown only as pause
  std::vector<Text*> missionTexts;         // one row per mission of the map, in order
  std::vector<Color> missionTextColors;    // [0] open, [1] complete
  Text* settingText = nullptr;             // the title
  GameObject* settingGroup = nullptr;      // optional: shown only as settings (share)
  Button* shareButton = nullptr;
  Text* toastText = nullptr;               // "Link copied" after a share
  // Layout of the two modes, in the screen's units.
  Vector2 pauseSettingPos{-253.6f, 1};
  Vector2 settingSettingPos{0, 1};
  Vector2 pauseBgSize{1095, 480};
  Vector2 settingBgSize{400, 480};

  bool isFirstOpen = true;
  bool isChangeSensitivity = false;
  int type = 0;

  void SetUp() override;
  void OnEnable() override;
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;
  void Close(std::function<void()> finish = {}) override;
  void OnClickBackButton();
  void OnClickHomeButton();
  void OnSensitivityChange(float value);
  void OnClickShareButton();
  // Closes without an advertisement.
  void Back();
  bool IsPause() const { return isOpenning && type != 0; }
  // "Defeat 5 nextbots in one game (2/5)"; empty for a type without a text.
  static std::string MissionText(const MapMissionDataVesmar& mission, int32_t curNum);

  static void RegisterFields(ComponentType& type);

 private:
  void ShowToast(const std::string& text);
  uint64_t toastToken = 0;
};
