#pragma once
// One playing sound: a scene object with one audio source, handed out by the AudioManager from
// its queue of idle items and given back when a one-shot ends. Items have no per-frame code of
// their own: after each frame's Update, the enabled 3D ones follow their objects, and only the
// one-shots whose clip is due to end are looked at (each is booked at the time its clip runs out).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/scene.h"

class AudioItem : public Component {
 public:
  // Run once when a one-shot ends, then cleared.
  std::function<void()> finished;

  // The audio source, made on first use and kept; null only when the audio service fails to make one.
  AudioSource* Source();
  // False when there is no source.
  bool IsPlaying() const;

  // Activates the item and plays `clip` once; `finished` runs when it has ended. Nothing for a
  // missing clip. The end is booked from the clip's length and the source's pitch now (a pause
  // only delays it); a later change of pitch or time made on the source itself is not seen.
  void PlaySoundOnce(const AudioClipPtr& clip);
  // Activates the item and plays `clip` looping until stopped. Nothing for a missing clip.
  void PlaySoundLoop(const AudioClipPtr& clip);
  void Play();
  void StopSound();
  void PauseSound();
  void UnPauseSound();
  // Replaces the finish callbacks with `callback`.
  void SetFinishAction(std::function<void()> callback);
  // Adds `callback` after the existing finish callbacks.
  void AddFinishAction(std::function<void()> callback);
  // Gives the item back to the manager's queue (deactivated); stops what it plays.
  void Recyle();
  // Routes the source to a mixer group ("Master", "Music", "SFX").
  void SetMixer(const std::string& group);
  // At the item's world position: linear roll-off to `distance`, full 3D blend.
  void Set3DSound(float distance);
  // Heard everywhere at full volume.
  void Set2DSound();

  void OnEnable() override;
  void OnDisable() override;
  ~AudioItem() override;

  // After the frame's Update (a frame hook): enabled 3D items take their object's position, and
  // one-shots that have ended run their finish callbacks.
  static void AfterUpdate();

 private:
  friend struct AudioItemClock;
  void Follow();
  // True once the one-shot has ended (its source stopped, or within the end tolerance).
  bool OneShotEnded() const;
  // Seconds of the real-time clock until the one-shot's clip runs out at its pitch.
  double SecondsLeft() const;
  void StopWatching();
  // Takes the item off the enabled list (it is moved into its place by the last one).
  void LeaveEnabled();
  void RunFinished();
  std::unique_ptr<AudioSource> source;
  size_t enabledSlot = SIZE_MAX;  // index among the enabled items, SIZE_MAX when disabled
};
