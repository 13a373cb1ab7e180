#pragma once
// Animation sets as loaded from resources/Animations/*.json, and the evaluation of their
// procedural motion. The Animator component (platform/animation.h) plays them.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/resources.h"

namespace engine {

enum class Wave { Sine, Bounce, Constant, Keys };

// One movement of one part: an amplitude (degrees, metres, scale fraction) times a wave value.
struct MotionChannel {
  int part = -1;  // index into AnimationSet::parts
  Vector3 rotate{0};
  Vector3 move{0};
  Vector3 scale{0};
  Wave wave = Wave::Sine;
  float frequency = 1;  // sine: cycles per second; bounce: bounces per second
  float phase = 0;      // in cycles (0.5 is half a cycle later)
  std::vector<Vector2> keys;  // (clip time, value), time ascending
  bool linearKeys = false;    // keys ease in and out unless "ease": "linear"
};

struct ClipEvent {
  std::string name;
  float time = 0;
};

struct Clip {
  float length = 1;
  bool loop = true;
  float speed = 1;
  std::vector<ClipEvent> events;  // by time, then authored order
  std::vector<MotionChannel> motion;
};

struct AnimState {
  std::string name;
  bool hasValue = false;
  int value = 0;
  std::vector<Clip> variants;  // at least one
  bool hasVariantBy = false;
  int variantBy = 0;  // integer parameter hash choosing the variant
  int exitState = -1;  // non-looping clips: state entered at the end
  bool hasExitBy = false;
  int exitBy = 0;  // ... or the state whose value this integer holds
  bool hasSpeedBy = false;
  int speedBy = 0;       // float parameter hash multiplying the clip speed
  float blendIn = -1;    // seconds; below 0: the set's blendTime
};

struct Transition {
  std::vector<int> from;  // state indices; empty: any state
  bool hasTrigger = false;
  int trigger = 0;
  std::vector<std::pair<int, int>> when;  // integer hash == value
  int to = -1;
  bool hasSelect = false;
  int select = 0;  // integer hash: to the state whose value it holds
};

struct AnimationSet {
  std::string path;
  std::vector<std::string> parts;  // every part any state moves
  std::map<int, int> integers;     // declared defaults by hash
  std::map<int, float> floats;
  std::vector<int> triggers;
  std::vector<AnimState> states;
  int defaultState = 0;
  float blendTime = 0.15f;
  std::vector<Transition> transitions;

  int FindState(std::string_view name) const;
  int FindStateByValue(int value) const;
};

// Fills `out` from JSON; answers "field.path: problem" on the first fault, empty when valid.
std::string ParseAnimationSet(const Json& json, AnimationSet& out);

// The set at a resource path, parsed once per loaded file; null when missing or invalid (the
// fault is logged once, naming the file and the field).
std::shared_ptr<const AnimationSet> LoadAnimationSet(const std::string& path);

// An offset from a part's rest pose.
struct PartPose {
  Vector3 move{0};
  Quaternion rotate{1, 0, 0, 0};
  Vector3 scale{1};
};

// The pose of every part of `set` (indexed like set.parts) at `elapsed` seconds of clip time
// since the state was entered.
void EvaluateClip(const AnimationSet& set, const Clip& clip, double elapsed, std::vector<PartPose>& out);

// Weighted mix of two poses (0 = a, 1 = b).
PartPose MixPose(const PartPose& a, const PartPose& b, float weight);

}  // namespace engine
