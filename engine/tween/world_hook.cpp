// Tweens take part in every world's frame and die with the world and the objects they drive.
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace {
const bool registered = [] {
  AddGlobalFrameHook(World::Phase::Tweens, [] { Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
  AddWorldResetHook([] { Tweens::KillAll(); });
  // Tweens aimed at an object that goes (by its transform or one of its components) go with it:
  // a door swinging while its map unloads must not write to the freed door.
  AddObjectDestroyedHook([](GameObject* go) {
    if (Tweens::ActiveCount() == 0) return;
    Tweens::Kill(static_cast<const void*>(go->transform));
    for (const auto& c : go->Components()) Tweens::Kill(static_cast<const void*>(c.get()));
  });
  return true;
}();
}  // namespace
