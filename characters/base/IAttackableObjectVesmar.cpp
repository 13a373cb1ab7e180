#include "characters/base/IAttackableObjectVesmar.h"

int32_t IAttackableObjectVesmar::NewInstanceId() {
  // Main thread only, like every scene object.
  static int32_t next = 0;
  return ++next;
}
