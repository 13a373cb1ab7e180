// Animation sets (Animations/): parsed, then every clip evaluated across its length.
#include "engine/animation/animation_set.h"
#include "fuzz/fuzz_support.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce();
  auto json = fuzz::ParseJson(data, size);
  if (!json) return 0;
  AnimationSet set;
  // The returned text is empty on success; a set that is rejected ends the run normally.
  if (!ParseAnimationSet(*json, set).empty()) return 0;
  // One vector serves all evaluations, so each starts with the poses left by the one before.
  std::vector<PartPose> poses;
  for (const AnimState& state : set.states)
    for (const Clip& clip : state.variants)
      for (double t : {0.0, 0.1, 0.5, 1.0, 3.0}) EvaluateClip(set, clip, t, poses);
  return 0;
}
