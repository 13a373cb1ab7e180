#include "match/map/BoxVesmar.h"

#include "platform/component_registry.h"
#include "platform/random.h"
#include "runtime/common/PoolObjects.h"

HIDEOUT_COMPONENT(BoxVesmar) {
  RecylableObject::RegisterFields(type);
  type.Field("breakEffect", &BoxVesmar::breakEffect);
  type.Field("breakAudio", &BoxVesmar::breakAudio);
}

int32_t BoxVesmar::GetID() const { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(gameObject) & 0x7fffffff); }

void BoxVesmar::BeAttacked(CharacterVesmar* /*agent*/, int32_t /*damage*/, AttackTypeVesmar /*type*/) {
  if (isBroken) return;
  isBroken = true;
  gameObject->SetActive(false);
  if (breakEffect.IsSet())
    if (PoolObjects* pool = PoolObjects::Ins()) pool->SpawnObject(breakEffect, transform->Position());
  Random::Range(0, DROP_DRAW_RANGE);
}
