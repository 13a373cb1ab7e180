/*
 * Eases a boss health bar toward each reported value. Start claims the single static callback slot
 * on the boss class, and OnDestroy empties it only if this bar had claimed it.
 */
#include "match/gui/BossHPBarVesmar.h"

#include "characters/bots/SeekerBossVesmar.h"
#include "platform/component_registry.h"
#include "platform/ui.h"

void BossHPBarVesmar::Start() {
  SeekerBossVesmar::UpdateBossHP = [this](int32_t current, int32_t total) { OnBossHP(current, total); };
  subscribed = true;
}
void BossHPBarVesmar::OnDestroy() {
  if (subscribed) SeekerBossVesmar::UpdateBossHP = nullptr;
  currentTween.Kill();
}
void BossHPBarVesmar::ResetBar() {
  currentTween.Kill();
  if (barGroup) barGroup->SetActive(false);
  if (progressBar) progressBar->SetFillAmount(1);
}
void BossHPBarVesmar::OnBossHP(int32_t current, int32_t total) {
  // An older tween left running would write the same fill as the new one.
  currentTween.Kill();
  if (barGroup && !barGroup->ActiveSelf()) barGroup->SetActive(true);
  if (!progressBar || total <= 0) return;
  Image* bar = progressBar;
  // A report of 50 out of 200 gives a target of about 0.25.
  const float target = (current + 0.0001f) / static_cast<float>(total);
  currentTween = Tweens::To([bar] { return bar->fillAmount; }, [bar](float v) { bar->SetFillAmount(v); }, target,
                            timeDoProgress)
                     .SetTarget(this);
}

HIDEOUT_COMPONENT(BossHPBarVesmar) {
  type.Field("progressBar", &BossHPBarVesmar::progressBar)
      .Field("timeDoProgress", &BossHPBarVesmar::timeDoProgress)
      .Field("barGroup", &BossHPBarVesmar::barGroup);
}
