/*
 * Drives the alpha of one picture with a two-leg tween, reading and writing through Alpha and
 * SetAlpha so that the tween need not know which kind of picture it has. SetAlpha looks the
 * picture up when needed.
 */
#include "runtime/ui_anim/FadingSpriteRenderer.h"

#include "platform/component_registry.h"
#include "platform/render_components.h"
#include "platform/tween.h"
#include "platform/ui.h"

HIDEOUT_COMPONENT(FadingSpriteRenderer) {
  type.Field("isAutoPlay", &FadingSpriteRenderer::isAutoPlay);
  type.Field("loop", &FadingSpriteRenderer::loop);
  type.Field("timeDo", &FadingSpriteRenderer::timeDo);
  type.Field("timeDo2", &FadingSpriteRenderer::timeDo2);
  type.Field("fadeFull", &FadingSpriteRenderer::fadeFull);
  type.Field("fade", &FadingSpriteRenderer::fade);
  type.Field("sprite", &FadingSpriteRenderer::sprite);
}

void FadingSpriteRenderer::Find() {
  if (!sprite) sprite = GetComponent<Renderer>();
  // A renderer wins over a graphic; the graphic is only a fallback.
  if (!sprite && !graphic) graphic = GetComponent<Graphic>();
}

float FadingSpriteRenderer::Alpha() const {
  if (sprite) return sprite->color.a;
  if (graphic) return graphic->GetColor().a;
  // With no picture found yet the alpha reads as 0; this method does no lookup itself.
  return 0;
}

void FadingSpriteRenderer::SetAlpha(float alpha) {
  Find();
  if (sprite) sprite->color.a = alpha;
  else if (graphic) graphic->SetAlpha(alpha);
}

void FadingSpriteRenderer::Start() {
  if (isAutoPlay) Play(loop);
}

void FadingSpriteRenderer::OnDestroy() { Tweens::Kill(static_cast<const void*>(this)); }

void FadingSpriteRenderer::Play(int loops) {
  Stop();
  // Must follow Stop, which has just set fadeFull; the loop has to begin at its low end.
  SetAlpha(fade);
  auto get = [this] { return Alpha(); };
  auto set = [this](float a) { SetAlpha(a); };
  TweenSequence seq = Tweens::Sequence();
  seq.Append(Tweens::To(get, set, fadeFull, timeDo).SetEase(Ease::InOutSine));
  seq.Append(Tweens::To(get, set, fade, timeDo2).SetEase(Ease::InOutSine));
  // Each loop ends on the downward leg, so a finite count finishes at `fade`, not fadeFull.
  seq.SetLoops(loops).SetUpdate(true).SetTarget(this);
}

void FadingSpriteRenderer::Stop() {
  Tweens::Kill(static_cast<const void*>(this));
  SetAlpha(fadeFull);
}
