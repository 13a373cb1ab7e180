/*
 * Plays one clip at a time on a lazily made audio source and reports when a one-shot is over.
 * Starting a one-shot sets a watch flag, and Update polls the source until the clip ends, then
 * runs the finish callback. That callback commonly hands the item back to the manager, which
 * deactivates it. Stopping, looping or disabling drops the watch, so the callback does not run
 * then.
 */
#include "runtime/audio/AudioItem.h"

#include "platform/component_registry.h"
#include "runtime/audio/AudioManager.h"

HIDEOUT_COMPONENT(AudioItem) {}

namespace {
// A one-shot counts as ended this close to its clip's end, or once the source has stopped.
constexpr float kEndTolerance = 0.01f;
}  // namespace

AudioSource* AudioItem::Source() {
  if (!source) source = Audio().CreateSource();
  return source.get();
}

bool AudioItem::IsPlaying() const { return source && source->IsPlaying(); }

void AudioItem::PlaySoundOnce(const AudioClipPtr& clip) {
  if (!clip) return;
  gameObject->SetActive(true);
  AudioSource* src = Source();
  if (!src) return;
  src->SetLoop(false);
  src->SetClip(clip);
  src->SetTime(0);
  src->Play();
  watchingOneShot = true;
}

void AudioItem::PlaySoundLoop(const AudioClipPtr& clip) {
  if (!clip) return;
  gameObject->SetActive(true);
  // Without this, a loop started over a watched one-shot would run the finish callback near the
  // end of its first pass.
  watchingOneShot = false;
  AudioSource* src = Source();
  if (!src) return;
  src->SetClip(clip);
  src->SetLoop(true);
  src->Play();
}

void AudioItem::Play() {
  if (AudioSource* src = Source()) src->Play();
}

void AudioItem::StopSound() {
  watchingOneShot = false;
  if (source) source->Stop();
}

void AudioItem::PauseSound() {
  if (source) source->Pause();
}

void AudioItem::UnPauseSound() {
  if (source) source->UnPause();
}

void AudioItem::SetFinishAction(std::function<void()> callback) { finished = std::move(callback); }

void AudioItem::AddFinishAction(std::function<void()> callback) {
  if (!callback) return;
  if (!finished) {
    finished = std::move(callback);
    return;
  }
  // The old chain is wrapped as `first`, so adding A, B, then C runs them in that order.
  finished = [first = std::move(finished), second = std::move(callback)] {
    first();
    second();
  };
}

void AudioItem::Recyle() {
  if (AudioManager* manager = AudioManager::Ins()) {
    manager->RecycleAudioItem(this);
  } else {
    // With no manager there is no queue to join, so the item is only cleared and switched off.
    finished = nullptr;
    gameObject->SetActive(false);
  }
}

void AudioItem::SetMixer(const std::string& group) {
  if (AudioSource* src = Source()) src->SetMixerGroup(group);
}

void AudioItem::Set3DSound(float distance) {
  AudioSource* src = Source();
  if (!src) return;
  // Faded by distance, up to silence at `distance`, from all round (not panned).
  src->SetSpatialBlend(1);
  src->SetRolloff(AudioRolloff::Linear);
  src->SetSpread(360);
  src->SetDistances(1, distance);
  src->SetPosition(transform->Position());
}

void AudioItem::Set2DSound() {
  AudioSource* src = Source();
  if (!src) return;
  src->SetSpatialBlend(0);
  src->SetSpread(0);
  src->SetDistances(1, AudioManager::SFX_2D_DISTANCE);
}

void AudioItem::Update() {
  if (!source) return;
  // A 3D sound follows its object (sounds attached to a moving character).
  if (source->SpatialBlend() > 0) source->SetPosition(transform->Position());
  // A paused source must not be taken for one that has stopped.
  if (!watchingOneShot || source->IsPaused()) return;
  const AudioClipPtr& clip = source->Clip();
  // A 2 second clip counts as ended from 1.99 seconds on.
  bool ended = !source->IsPlaying() || !clip || source->Time() >= clip->Length() - kEndTolerance;
  if (ended) RunFinished();
}

void AudioItem::OnDisable() {
  // An inactive item is silent, like any disabled sound.
  watchingOneShot = false;
  if (source) source->Stop();
}

void AudioItem::RunFinished() {
  watchingOneShot = false;
  // Moved out before the call because the callback may recycle this item, which clears `finished`,
  // or may set a new callback that must survive.
  auto callback = std::move(finished);
  finished = nullptr;
  if (callback) callback();
}
