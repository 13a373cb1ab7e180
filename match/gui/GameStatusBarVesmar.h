/*
 * Declares a component whose counts can be read through static getters, without a pointer to the
 * bar.
 */
#pragma once
// The team count bar of the in-match screen: both counts, the share bar and the seekers' faces.
#include <cstdint>
#include <vector>
#include "match/vocabulary/Vocabulary.h"
#include "platform/scene.h"
#include "platform/tween.h"

class CharacterVesmar;
class Image;
class Text;

class GameStatusBarVesmar : public Component {
 public:
  // Authored.
  Image* progressBar = nullptr;
  // Seconds the bar takes to slide to a new share.
  float timeDoProgress = 0.2f;
  // Slots in the same order as the seekers passed to SetUp; null entries are skipped.
  std::vector<Image*> seekerAvatarImages;
  Text* numOfSeekerText = nullptr;
  Text* numOfHiderText = nullptr;

  TweenRef currentTween;
  // Shared by all instances; SetUp overwrites them and UpdateCharacterNum adds to them.
  static inline int32_t numOfSeeker = 0;
  static inline int32_t numOfHider = 0;
  static int32_t NumOfSeeker() { return numOfSeeker; }
  static int32_t NumOfHider() { return numOfHider; }

  void SetUp(const std::vector<CharacterVesmar*>& hiders, const std::vector<CharacterVesmar*>& seekers);
  void UpdateCharacterNum(CharacterVesmar* character, TeamNextBot team, int delta);

  void Awake() override;
  void OnDestroy() override;

 private:
  float Ratio() const;
  void ShowCounts();
  // Id from Add, needed by OnDestroy; 0 until Awake has run.
  uint64_t subscription = 0;
};
