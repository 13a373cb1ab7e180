#pragma once
// The role reveal: the player's team and monster or weapon, shown for timeShow seconds of real
// time when a match is set up; its close starts the match. Parameters: [0] TeamNextBot, [1] the
// Hider's WeaponDataVesmar or the Seeker's CharacterDataVesmar.
#include <vector>

#include "platform/ui.h"
#include "screens/framework/BaseGUI.h"

class CharacterDataVesmar;
class WeaponDataVesmar;

class ShowRoleGUIVesmar : public BaseGUI {
 public:
  static constexpr float SCALE_SECONDS = 0.5f;

  Text* roleNameText = nullptr;
  Image* roleAvatarImage = nullptr;
  Image* effectImage = nullptr;
  float timeShow = 2;                  // seconds of real time
  std::vector<SpritePtr> bgSprites;    // [0] Seeker, [1] Hider
  std::vector<Color> roleTextColors;   // [0] Seeker, [1] Hider
  std::vector<Color> bgColors;         // tints of the effect image: [0] Seeker, [1] Hider
  Text* teamText = nullptr;            // optional: "YOU ARE A SEEKER" / "YOU ARE A HIDER"

  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;
  void Close(std::function<void()> finish = {}) override;
  void SetUpWithSeeker(const CharacterDataVesmar* seekerData);
  void SetUpWithHiderWeapon(const WeaponDataVesmar* data);
  void PlayScaleEffect();

  static void RegisterFields(ComponentType& type);

 private:
  void SetLook(size_t look, const std::string& name, const ImagePtr& picture);
  Sequence CloseLater();
  SequenceHandle closeSequence = 0;
};
