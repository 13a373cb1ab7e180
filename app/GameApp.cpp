#include "app/GameApp.h"

#include <cstdlib>
#include <random>

#include "app/Options.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/time.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

int RunHeadless(const Options& o) {
  // Without --frames the headless run is bounded all the same (10 minutes of game time).
  long frames = o.frames >= 0 ? o.frames : 60L * 600;
  for (long i = 0; i < frames; ++i) GetWorld().Step(kFrame);
  return 0;
}
}  // namespace

int RunGame(const Options& o) {
  Log::SetEnabled(!o.quiet);
  Random::InitState(o.seedGiven ? o.seed : std::random_device{}());
  ResetWorld();
  if (!SceneManager::LoadScene(0)) {
    Log::Error("[App] the main scene failed to load");
    return 1;
  }
  int code = RunHeadless(o);
  GetWorld().Clear();
  return code;
}
