#pragma once
// The third-person model of every character; a seeker monster's shows its face picture.
#include "characters/model/CharacterModelVesmar.h"

class Renderer;
class HatDataVesmar;

class CharacterFullBodyModelVesmar : public CharacterModelVesmar {
 public:
  Renderer* avataRender = nullptr;  // the face picture of a seeker monster; may be absent

  void SetSeeker(CharacterDataVesmar* data, bool isMainAvatar) override;
  void SetHat(HatDataVesmar* data);

 protected:
  bool IsFullBodyModel() const override { return true; }
};
