// Tweens take part in every world's frame and die with the world whose objects they drive.
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace {
const bool registered = [] {
  AddGlobalFrameHook(World::Phase::Tweens, [] { Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
  AddWorldResetHook([] { Tweens::KillAll(); });
  return true;
}();
}  // namespace
