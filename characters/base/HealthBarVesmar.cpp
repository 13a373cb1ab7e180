/*
 * Shows a bot's health by scaling a node along x and swapping a texture for the side; an unset
 * reference turns either call into a no-op.
 */
#include "characters/base/HealthBarVesmar.h"

#include "platform/component_registry.h"
#include "platform/render_components.h"

HIDEOUT_COMPONENT(HealthBarVesmar) {
  type.Field("hpBar", &HealthBarVesmar::hpBar);
  type.Field("hpBarImage", &HealthBarVesmar::hpBarImage);
  type.Field("hpBarSprite", &HealthBarVesmar::hpBarSprite);
}

void HealthBarVesmar::SetTeam(bool isAlly) {
  size_t index = isAlly ? 0 : 1;
  if (!hpBarImage || index >= hpBarSprite.size()) return;
  hpBarImage->SetMainTexture(LoadTexture(hpBarSprite[index]));
}

void HealthBarVesmar::UpdateHP(float currentPoint, float totalPoint) {
  if (!hpBar) return;
  // 50 of 200 scales x to 0.25; the ratio is not clamped.
  float fill = totalPoint > 0 ? currentPoint / totalPoint : 0.0f;
  hpBar->SetLocalScale(Vector3(fill, 1, 1));
}
