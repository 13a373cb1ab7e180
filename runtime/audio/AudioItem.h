#pragma once
// One playing sound: a scene object with one audio source, handed out by the AudioManager from
// its queue of idle items and given back when a one-shot ends.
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
  // missing clip.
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

  void Update() override;
  void OnDisable() override;

 private:
  void RunFinished();
  std::unique_ptr<AudioSource> source;
  // Set while a one-shot is being watched for its end.
  bool watchingOneShot = false;
};
