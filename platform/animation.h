#pragma once
// Animation state machines as scene components.
//
// An animation set (resources/Animations/<Name>.json, format in resources/Animations/README.md)
// declares integer and float parameters, triggers, states with their clips, and transitions. An
// `Animator` plays one set: each Update it takes the first transition that applies, advances the
// current clip by game delta x speed, delivers the clip's named events, and poses the model's named
// parts with the clip's procedural motion.
//
// Events go to the receivers of the nearest object, starting at the Animator's own object and
// walking up through its parents, that has at least one enabled component implementing
// `IAnimationEventReceiver`; every enabled receiver of that object gets the event, in component
// order. An event fires once each time the clip time passes it (once per loop cycle), in time
// order, also when one large delta crosses several events or cycles.
//
// Parts are descendants of the Animator's object found by name (first in depth-first order; the
// Animator's own object is never posed). Each part's local pose when first seen is its rest pose;
// the motion is applied as an offset from it every frame while the Animator is enabled.
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene.h"

namespace engine {
struct AnimatorRuntime;
}

class IAnimationEventReceiver {
 public:
  virtual ~IAnimationEventReceiver() = default;
  // Called when the playing clip passes the event `name` (e.g. "Attack", "EndAttack").
  virtual void OnAnimationEvent(const std::string& name) = 0;
};

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  // Authored: the resource path of the animation set ("Animations/Human"). Changing it at run
  // time has the same effect as SetAnimationSet on the next Update.
  std::string animationSet;
  // Multiplies the speed of every clip and of the blends (0 freezes the animation).
  float speed = 1;

  // A stable 32-bit hash of a parameter name (the same value on every run and machine).
  static int StringToHash(std::string_view name);

  // Parameters keep their values across set replacement; names a set does not declare are kept
  // too (unread). Unset parameters answer the set's declared default, else 0.
  void SetInteger(int hash, int value);
  int GetInteger(int hash) const;
  void SetFloat(int hash, float value);
  float GetFloat(int hash) const;
  // A trigger stays set until a transition consumes it or ResetTrigger clears it.
  void SetTrigger(int hash);
  void ResetTrigger(int hash);
  bool IsTriggerSet(int hash) const;

  // Replaces the animation set; the current state is re-entered (from its start) in the new set:
  // the state of the same name, else the one of the same value, else the default state. A set
  // that fails to load is reported once and the current set stays; answers whether it loaded.
  bool SetAnimationSet(const std::string& path);
  bool HasAnimationSet() const;
  // Enters a state by name now, restarting it; false (nothing changes) when the set has none.
  bool Play(std::string_view stateName);

  // The current state's name; empty without a set.
  const std::string& CurrentState() const;
  // The current state's "value" (e.g. a StateType number); -1 when it has none or without a set.
  int CurrentStateValue() const;
  // The index of the clip variant playing (0 for states with one clip).
  int CurrentVariant() const;
  // Clip time over clip length: 0 on entry, 1 at the end of the first cycle; looping clips count
  // on (1.5 is halfway through the second cycle), non-looping ones stop at 1.
  float NormalizedTime() const;
  // Length in seconds of the playing clip; 0 without a set.
  float CurrentClipLength() const;
  // Whether the pose is still cross-fading from the previous state.
  bool IsBlending() const;

  void Awake() override;
  void Update() override;

 private:
  std::unique_ptr<engine::AnimatorRuntime> runtime;
};
