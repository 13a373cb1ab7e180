/*
 * Makes an independent character record from an existing one, with a single picture for both
 * portraits; CreateInstance allocates it, fills it through Init and passes ownership to the
 * caller.
 */
#include "progression/data/CharacterDataVesmar.h"

// Works field by field, so a field added to the class must be added here too or the copy keeps its
// default.
void CharacterDataVesmar::Init(const CharacterDataVesmar& originData, ImagePtr image) {
  // Copy the fields only: the copy is a new record with an identity (and no path) of its own.
  DisplayName = originData.DisplayName;
  IsHuman = originData.IsHuman;
  FullBodyTemplate = originData.FullBodyTemplate;
  ArmTemplate = originData.ArmTemplate;
  HP = originData.HP;
  PlayerHPMultiply = originData.PlayerHPMultiply;
  BaseDamage = originData.BaseDamage;
  BaseAttackRange = originData.BaseAttackRange;
  HealNum = originData.HealNum;
  BaseAttackClip = originData.BaseAttackClip;
  BaseMoveClip = originData.BaseMoveClip;
  BaseDieClip = originData.BaseDieClip;
  TargetClip = originData.TargetClip;
  Size = originData.Size;
  FullBodyAvatar = image;
  // Moved only after the copy above.
  NewAvatar = std::move(image);
}

std::unique_ptr<CharacterDataVesmar> CharacterDataVesmar::CreateInstance(const CharacterDataVesmar& originData,
                                                                         ImagePtr image) {
  auto data = std::make_unique<CharacterDataVesmar>();
  data->Init(originData, std::move(image));
  return data;
}
