/*
 * Turns a press on one rating star into an OnSelect call carrying its position, and lets the owner
 * restyle the star's picture.
 */
#include "screens/settings/StarButtonVesmar.h"

#include "platform/component_registry.h"

HIDEOUT_COMPONENT(StarButtonVesmar) { StarButtonVesmar::RegisterFields(type); }

void StarButtonVesmar::RegisterFields(ComponentType& type) {
  type.Field("starImage", &StarButtonVesmar::starImage).Field("button", &StarButtonVesmar::button);
}

// A button set through the fields wins; otherwise this object's own Button is used.
void StarButtonVesmar::Awake() {
  if (!button) button = gameObject->GetComponent<Button>();
  if (button) button->onClick.AddListener([this] { OnClick(); });
}

void StarButtonVesmar::SetSprite(const SpritePtr& sprite, const Color& tint) {
  if (!starImage) return;
  if (sprite) starImage->SetSprite(sprite);
  starImage->SetColor(tint);
}

void StarButtonVesmar::OnClick() {
  if (OnSelect) OnSelect(currentStar);
}
