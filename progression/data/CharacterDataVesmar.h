#pragma once
// A character: a seeker monster, the human (Hider) model or a sandbox gallery character.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "progression/data/DataAsset.h"

class CharacterDataVesmar : public DataAsset {
 public:
  std::string DisplayName;        // shown on team selection, role reveal, sandbox selection
  bool IsHuman = false;           // a Hider body that takes skins and hats
  ImagePtr FullBodyAvatar;        // portrait; the seeker face when remote entry 6 is true
  ImagePtr NewAvatar;             // the alternative portrait, used when entry 6 is false
  Prefab FullBodyTemplate;        // third-person model
  Prefab ArmTemplate;             // first-person arm model
  int32_t HP = 0;                 // base health
  float PlayerHPMultiply = 1;     // player health = PlayerHPMultiply x HP
  int32_t BaseDamage = 0;         // bare-handed attack damage
  float BaseAttackRange = 0;      // bare-handed attack reach
  int32_t HealNum = 0;            // health per heal tick
  AudioClipPtr BaseAttackClip;    // attack sound
  AudioClipPtr BaseMoveClip;      // looping footsteps
  std::vector<AudioClipPtr> BaseDieClip;  // one is chosen at random per death
  AudioClipPtr TargetClip;        // a seeker that has a target
  float Size = 1;                 // uniform scale of a seeker bot

  // Copies every field of originData except the two portraits, which both become image.
  void Init(const CharacterDataVesmar& originData, ImagePtr image);
  // A new record, not part of the loaded content, initialised from originData and image.
  static std::unique_ptr<CharacterDataVesmar> CreateInstance(const CharacterDataVesmar& originData, ImagePtr image);
};
