/*
 * Hands out pooled audio items, sets mixer levels from stored volumes and switches, and keeps one
 * looping music track. Playing a clip takes an idle item or makes one, starts it and routes it to
 * its mixer group; effects give themselves back through their finish callback, while the music
 * item is kept and reused. Switches and volumes are read from the preference store each time a
 * level is applied, so a new value must be stored first. The pause mute overrides both for effects
 * and music.
 */
#include "runtime/audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/time.h"
#include "runtime/audio/AudioClipField.h"
#include "runtime/prefs/prefs_extension.h"

HIDEOUT_COMPONENT(AudioManager) {
  Singleton<AudioManager>::RegisterFields(type);
  type.Field("defaultAudioItemAmout", &AudioManager::defaultAudioItemAmout);
  type.Field("audioItemTemplate", &AudioManager::audioItemTemplate);
  AudioClipField(type, "SFXClips", &AudioManager::SFXClips);
  AudioClipField(type, "BGMusicClips", &AudioManager::BGMusicClips);
  type.Field("defaultSfxVolume", &AudioManager::defaultSfxVolume);
  type.Field("defaultBGMusicVolume", &AudioManager::defaultBGMusicVolume);
  AudioClipField(type, "buttonClickAudio", &AudioManager::buttonClickAudio);
}

// --- volumes and switches ---

float AudioManager::SFXVolume() const {
  return PlayerPrefsExtension::GetFloatInRange(SFX_VOLUME_KEY, defaultSfxVolume, 0.0f, 1.0f);
}

void AudioManager::SetSFXVolume(float value) {
  Preferences().SetFloat(SFX_VOLUME_KEY, std::clamp(value, 0.0f, 1.0f));
  // The volume is stored even while effects are off, and is picked up when they are switched on
  // again.
  if (IsSFXOn()) ApplySfxLevel();
}

float AudioManager::BGMusicVolume() const {
  return PlayerPrefsExtension::GetFloatInRange(BG_MUSIC_VOLUME_KEY, defaultBGMusicVolume, 0.0f, 1.0f);
}

void AudioManager::SetBGMusicVolume(float value) {
  Preferences().SetFloat(BG_MUSIC_VOLUME_KEY, std::clamp(value, 0.0f, 1.0f));
  if (IsMusicOn()) ApplyMusicLevel();
}

bool AudioManager::IsSFXOn() const { return PlayerPrefsExtension::GetSwitch(IS_SFX_ON_KEY, true); }
void AudioManager::SetIsSFXOn(bool on) { PlayerPrefsExtension::SetBool(IS_SFX_ON_KEY, on); }
bool AudioManager::IsMusicOn() const { return PlayerPrefsExtension::GetSwitch(IS_MUSIC_ON_KEY, true); }
void AudioManager::SetIsMusicOn(bool on) { PlayerPrefsExtension::SetBool(IS_MUSIC_ON_KEY, on); }
bool AudioManager::IsAllOn() const { return PlayerPrefsExtension::GetSwitch(IS_ALL_ON_KEY, true); }
void AudioManager::SetIsAllOn(bool on) { PlayerPrefsExtension::SetBool(IS_ALL_ON_KEY, on); }

// The small offset keeps the logarithm finite at zero. A volume of 0.5 gives about -6 dB.
float AudioManager::ToDecibels(float value) { return 20.0f * std::log10(std::max(value, 0.0f) + 1e-6f); }

void AudioManager::SetMixerVolume(const std::string& key, float value) { Audio().SetMixerParameter(key, ToDecibels(value)); }

void AudioManager::ApplySfxLevel() {
  // The pause mute is tested first, so flipping a switch or moving a volume during a pause stays
  // silent until MuteForPause(false).
  if (mutedForPause) SetMixerVolume(AUDIO_PARAM_SFX, 0.0f);
  else if (IsSFXOn()) SetMixerVolume(AUDIO_PARAM_SFX, SFXVolume());
  else Audio().SetMixerParameter(AUDIO_PARAM_SFX, OFF_DECIBELS);
}

void AudioManager::ApplyMusicLevel() {
  if (mutedForPause) SetMixerVolume(AUDIO_PARAM_MUSIC, 0.0f);
  else if (IsMusicOn()) SetMixerVolume(AUDIO_PARAM_MUSIC, BGMusicVolume());
  else Audio().SetMixerParameter(AUDIO_PARAM_MUSIC, OFF_DECIBELS);
}

void AudioManager::ApplyMasterLevel() {
  // Master ignores the pause mute and has no stored volume: it is either full (0 dB) or off.
  Audio().SetMixerParameter(AUDIO_PARAM_MASTER, IsAllOn() ? 0.0f : OFF_DECIBELS);
}

void AudioManager::MuteForPause(bool muted) {
  mutedForPause = muted;
  ApplySfxLevel();
  ApplyMusicLevel();
}

bool AudioManager::TurnOnOffSFX() {
  // Stored before the level is applied, because ApplySfxLevel reads the switch back from the
  // store.
  SetIsSFXOn(!IsSFXOn());
  ApplySfxLevel();
  return IsSFXOn();
}

bool AudioManager::TurnOnOffMusic() {
  SetIsMusicOn(!IsMusicOn());
  ApplyMusicLevel();
  return IsMusicOn();
}

bool AudioManager::TurnOnOffAll() {
  SetIsAllOn(!IsAllOn());
  ApplyMasterLevel();
  return IsAllOn();
}

// --- items ---

void AudioManager::Start() {
  SetMixerVolume(AUDIO_PARAM_SFX, IsSFXOn() ? SFXVolume() : 0.0f);
  SetMixerVolume(AUDIO_PARAM_MUSIC, IsMusicOn() ? BGMusicVolume() : 0.0f);
  SetMixerVolume(AUDIO_PARAM_MASTER, IsAllOn() ? 1.0f : 0.0f);
  // Recycling each new item at once deactivates and queues it. A count of zero or less makes none,
  // and items are then created on demand.
  for (int i = 0; i < defaultAudioItemAmout; ++i)
    if (AudioItem* item = CreateAudioItem()) RecycleAudioItem(item);
}

AudioItem* AudioManager::CreateAudioItem() {
  GameObject* go = nullptr;
  if (audioItemTemplate.IsSet()) {
    go = GetWorld().Instantiate(audioItemTemplate, transform);
    if (!go) Log::Error("[AudioManager] audioItemTemplate " + audioItemTemplate.path + " could not be made; using a bare item");
  }
  if (!go) {
    go = GetWorld().CreateObject("AudioItem");
    go->transform->SetParent(transform, false);
  }
  AudioItem* item = go->GetComponent<AudioItem>();
  // A template without an AudioItem component gets one here, so callers receive a usable item
  // either way.
  if (!item) item = go->AddComponent<AudioItem>();
  return item;
}

AudioItem* AudioManager::GetAudioItem() {
  AudioItem* item = nullptr;
  // Items whose object was destroyed while queued are dropped until a live one turns up or the
  // queue runs out.
  while (!item && !UnuseAudioItems.empty()) {
    item = UnuseAudioItems.front();
    UnuseAudioItems.pop_front();
    if (item->gameObject->IsDestroyed()) item = nullptr;
  }
  if (!item) return CreateAudioItem();
  item->transform->SetParent(transform, false);
  // A reused item starts as a plain 2D sound, whatever its last user made of it.
  item->Set2DSound();
  if (AudioSource* src = item->Source()) src->SetVolume(1);
  return item;
}

void AudioManager::RecycleAudioItem(AudioItem* item) {
  if (!item) return;
  // Dropped so that a callback left by the last user cannot run for the next one.
  item->finished = nullptr;
  // An item queued twice would be handed to two callers at once.
  if (std::find(UnuseAudioItems.begin(), UnuseAudioItems.end(), item) == UnuseAudioItems.end())
    UnuseAudioItems.push_back(item);
  // Deactivating also stops the sound, through the item's OnDisable.
  item->gameObject->SetActive(false);
}

std::string AudioManager::GetMixerGroup(AudioMixerGroupType mixerType) {
  switch (mixerType) {
    case AudioMixerGroupType::BgMusic: return AUDIO_GROUP_MUSIC;
    case AudioMixerGroupType::SFX: return AUDIO_GROUP_SFX;
    default: return AUDIO_GROUP_MASTER;
  }
}

// --- playing ---

AudioItem* AudioManager::PlaySound(const AudioClipPtr& clip, AudioMixerGroupType mixerType, bool isLoop) {
  if (!clip) return nullptr;
  AudioItem* item = GetAudioItem();
  if (isLoop) item->PlaySoundLoop(clip);
  else item->PlaySoundOnce(clip);
  item->SetMixer(GetMixerGroup(mixerType));
  return item;
}

void AudioManager::PlaySFX(int index, bool is3D, Transform* pos3D) {
  if (index < 0 || index >= static_cast<int>(SFXClips.size())) {
    Log::Warning("Index out of clips count");
    return;
  }
  PlaySFX(SFXClips[index], is3D, pos3D);
}

void AudioManager::PlaySFX(const AudioClipPtr& clip, bool is3D, Transform* pos3D) {
  AudioItem* item = PlaySFX(clip);
  if (!item || !is3D) return;
  // The item is moved first because Set3DSound copies its position to the source. Without pos3D it
  // sounds from where the item already is.
  if (pos3D) item->transform->SetPosition(pos3D->Position());
  item->Set3DSound(SFX_3D_DISTANCE);
}

AudioItem* AudioManager::PlaySFX(const AudioClipPtr& clip) {
  AudioItem* item = PlaySound(clip, AudioMixerGroupType::SFX, false);
  if (!item) return nullptr;
  // Replaces any callback, so callers wanting their own should use AddFinishAction on the returned
  // item; replacing this one would keep the item out of the queue.
  item->SetFinishAction([item] { item->Recyle(); });
  item->Set2DSound();
  return item;
}

void AudioManager::PlayButtonClickSFX() { PlaySFX(buttonClickAudio); }

void AudioManager::PlayDelaySFX(const AudioClipPtr& clip, float timeDelay) {
  if (!clip) return;
  // A clip seen for the first time gets a fresh limiter whose last play lies far in the past, so
  // it normally plays at once.
  SoundPlayer& limiter = soundPlayers[clip->Id()];
  double now = Time::UnscaledTime();
  // With a delay of 0.5 and a last play at 10.0, a call at 10.4 is dropped and one at 10.6 plays.
  if (now > limiter.lastTimePlaySound + limiter.delayTime) {
    PlaySFX(clip);
    limiter.lastTimePlaySound = now;
  }
  // Updated even when the call was dropped, so the newest delay decides the next call.
  limiter.delayTime = timeDelay;
}

// --- music ---

void AudioManager::ChangeBGMusic(int index) {
  if (index < 0 || index >= static_cast<int>(BGMusicClips.size())) {
    Log::Warning("Index out of music clip count");
    return;
  }
  if (index == playingBGMusicIndex) return;
  const AudioClipPtr& clip = BGMusicClips[index];
  // An empty slot leaves the current track and both memories as they were.
  if (!clip) return;
  playingBGMusicIndex = index;
  // Both memories name the one track that plays, so a later change by clip back to a track
  // played earlier is not mistaken for "already playing".
  playingBGMusicID = clip->Id();
  PlayBGClip(clip);
}

void AudioManager::ChangeBGMusic(const AudioClipPtr& clip) {
  if (!clip || clip->Id() == playingBGMusicID) return;
  playingBGMusicID = clip->Id();
  auto it = std::find(BGMusicClips.begin(), BGMusicClips.end(), clip);
  // A clip outside the list gives -1, which matches no valid index, so a later change by index is
  // not skipped.
  playingBGMusicIndex = it == BGMusicClips.end() ? -1 : static_cast<int>(it - BGMusicClips.begin());
  PlayBGClip(clip);
}

void AudioManager::PlayBGClip(const AudioClipPtr& clip) {
  // The same item is reused for each new track, so switching replaces the old music instead of
  // layering over it. A fresh item is taken only for the first track or after the old object was
  // destroyed.
  if (bgAudioItem && !bgAudioItem->gameObject->IsDestroyed()) {
    bgAudioItem->PlaySoundLoop(clip);
    bgAudioItem->SetMixer(AUDIO_GROUP_MUSIC);
  } else {
    bgAudioItem = PlaySound(clip, AudioMixerGroupType::BgMusic, true);
    if (bgAudioItem) bgAudioItem->gameObject->name = "BGMusic";
  }
}

void AudioManager::PauseBGMusic() {
  if (bgAudioItem) bgAudioItem->PauseSound();
}

void AudioManager::UnPauseBGMusic() {
  if (bgAudioItem) bgAudioItem->UnPauseSound();
}
