/*
 * Extends the character model with a seeker's face picture and passes hats on to the main
 * renderer.
 */
#include "characters/model/CharacterFullBodyModelVesmar.h"

#include "characters/model/ModelRendererVesmar.h"
#include "platform/component_registry.h"
#include "platform/render_components.h"
#include "progression/data/CharacterDataVesmar.h"

HIDEOUT_COMPONENT(CharacterFullBodyModelVesmar) {
  CharacterModelVesmar::RegisterFields(type);
  type.Field("avataRender", &CharacterFullBodyModelVesmar::avataRender);
}

void CharacterFullBodyModelVesmar::SetSeeker(CharacterDataVesmar* data, bool isMainAvatar) {
  CharacterModelVesmar::SetSeeker(data, false);
  if (!data || !avataRender) return;
  // The main avatar shows the full-body picture, others the new one. If the chosen picture is
  // missing, the texture already on the renderer stays.
  const ImagePtr& face = isMainAvatar ? data->FullBodyAvatar : data->NewAvatar;
  if (face) avataRender->SetMainTexture(face);
}

void CharacterFullBodyModelVesmar::SetHat(HatDataVesmar* data) {
  if (mainRenderer) mainRenderer->SetHat(data);
}
