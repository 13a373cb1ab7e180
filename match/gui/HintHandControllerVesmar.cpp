/*
 * Slides a rectangle back and forth between two points while the component is enabled, and can
 * switch its object off after a set time.
 */
#include "match/gui/HintHandControllerVesmar.h"

#include "platform/component_registry.h"

void HintHandControllerVesmar::OnEnable() {
  RectTransform* rect = rectTrans ? rectTrans : gameObject->GetComponent<RectTransform>();
  if (rect) {
    // Puts the hand back at the start, since the tween takes its first value from the current
    // position.
    rect->SetAnchoredPosition(startPos);
    moveTween = Tweens::To([rect] { return rect->AnchoredPosition(); }, [rect](Vector2 p) { rect->SetAnchoredPosition(p); },
                           endPos, moveTime)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetUpdate(isTimeScale)
                    .SetTarget(this);
  }
  // Zero or less leaves the hand up until something else disables it. isTimeScale is passed to the
  // movement only, not to this delay.
  if (totalShowTime > 0) {
    GameObject* go = gameObject;
    hideCall = Tweens::DelayedCall(totalShowTime, [go] { go->SetActive(false); }).SetTarget(this);
  }
}
void HintHandControllerVesmar::OnDisable() {
  // Both are stopped here so that the next OnEnable begins with a fresh pair.
  moveTween.Kill();
  hideCall.Kill();
}

HIDEOUT_COMPONENT(HintHandControllerVesmar) {
  type.Field("startPos", &HintHandControllerVesmar::startPos)
      .Field("endPos", &HintHandControllerVesmar::endPos)
      .Field("rectTrans", &HintHandControllerVesmar::rectTrans)
      .Field("moveTime", &HintHandControllerVesmar::moveTime)
      .Field("totalShowTime", &HintHandControllerVesmar::totalShowTime)
      .Field("isTimeScale", &HintHandControllerVesmar::isTimeScale);
}
