#pragma once
// A match mission object on a mission point: the player touches it once to advance the collect or
// place objective.
#include "runtime/common/RecylableObject.h"

class ParticleSystem;
class MinimapIcon;
class ComponentType;

class MapMissionControllerVesmar : public RecylableObject {
 public:
  GameObject* renderObject = nullptr;  // the visible object of the point
  ParticleSystem* effect = nullptr;    // marker effect, playing while the point is open
  MinimapIcon* miniMapIcon = nullptr;  // the point's mini-map icon (optional)

  // Plays the marker effect and shows the icon; the point is open again.
  void OnSpawn() override;
  // Removes the mini-map icon and returns the object to the pool.
  void Recyle() override;
  // The player touched the object: marker off, the controller counts one, icon removed.
  virtual void OnMissionProgress();

  void OnTriggerEnter(Collider* other) override;

  // Whether the player has touched the object since it was spawned.
  bool IsDone() const { return done; }

  static void RegisterFields(ComponentType& type);

 protected:
  // Plays the audio manager's sound 0 at the object.
  void PlayDoneSound();

 private:
  bool done = false;
};
