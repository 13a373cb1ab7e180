#pragma once
// Plays every sound of the game: the looping background music, one-shot effects in 2D or at a
// point in the world, the button click, and looping items that callers keep. Volumes live in
// three mixer groups (Master, Music, SFX) driven by decibel parameters; the player's switches
// and volumes are kept in the preference store.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"
#include "platform/scene.h"
#include "runtime/audio/AudioItem.h"
#include "runtime/common/Singleton.h"

enum class AudioMixerGroupType : int32_t { Master = 0, BgMusic = 1, SFX = 2 };

// A repeat limiter for one clip (PlayDelaySFX).
struct SoundPlayer {
  double lastTimePlaySound = -1e9;  // unscaled seconds (double: exact over long runs)
  float delayTime = 0.1f;           // seconds
};

class AudioManager : public Singleton<AudioManager> {
 public:
  static constexpr const char* SFX_VOLUME_KEY = "SFX_VOLUME_KEY";
  static constexpr const char* BG_MUSIC_VOLUME_KEY = "BG_MUSIC_VOLUME_KEY";
  static constexpr const char* IS_SFX_ON_KEY = "IS_SFX_ON_KEY";
  static constexpr const char* IS_MUSIC_ON_KEY = "IS_MUSIC_ON_KEY";
  static constexpr const char* IS_ALL_ON_KEY = "IS_ALL_ON_KEY";
  // Level of a switched-off group.
  static constexpr float OFF_DECIBELS = -80.0f;
  // Maximum distance of 3D effects and of 2D ones.
  static constexpr float SFX_3D_DISTANCE = 30.0f;
  static constexpr float SFX_2D_DISTANCE = 500.0f;

  // Authored on the scene object.
  int defaultAudioItemAmout = 10;           // idle items made on the first frame
  Prefab audioItemTemplate;                 // copied to make items; a bare AudioItem object when unset
  std::vector<AudioClipPtr> SFXClips;       // effects by index: 0 pick-up, 1 weapon pick-up, 5 jump, 6 hit
  std::vector<AudioClipPtr> BGMusicClips;   // music by index
  float defaultSfxVolume = 1;               // effects volume when none is stored
  float defaultBGMusicVolume = 1;           // music volume when none is stored
  AudioClipPtr buttonClickAudio;

  // Run-time state.
  AudioItem* bgAudioItem = nullptr;         // the music item; lives for the run, never queued
  std::deque<AudioItem*> UnuseAudioItems;   // idle items, first in first out
  int playingBGMusicIndex = -1;             // music chosen by index
  uint64_t playingBGMusicID = 0;            // clip id of the music chosen by clip (0: none)
  std::unordered_map<uint64_t, SoundPlayer> soundPlayers;  // repeat limiters by clip id

  // Linear volumes 0..1 and switches, read from and written to the preference store on every
  // access. Writing a volume also sets its mixer level unless its switch is off.
  float SFXVolume() const;
  void SetSFXVolume(float value);
  float BGMusicVolume() const;
  void SetBGMusicVolume(float value);
  bool IsSFXOn() const;
  void SetIsSFXOn(bool on);
  bool IsMusicOn() const;
  void SetIsMusicOn(bool on);
  bool IsAllOn() const;
  void SetIsAllOn(bool on);

  // Mixer parameter `key` = 20 log10(value + 1e-6) dB (1 gives 0 dB, 0 gives -120 dB).
  void SetMixerVolume(const std::string& key, float value);
  // Flip the switch, store it, set its mixer level (-80 dB when off); answer the new state.
  bool TurnOnOffSFX();
  bool TurnOnOffMusic();
  bool TurnOnOffAll();

  // The pause screen: effects and music silent while `muted`, without touching the stored
  // volumes (a game ended during a pause starts with its sound); unmuting applies the levels the
  // switches and volumes give.
  void MuteForPause(bool muted);
  bool IsMutedForPause() const { return mutedForPause; }

  // Plays `clip` on an item from the queue in the mixer group of `mixerType`; null for a
  // missing clip. A looping item belongs to the caller; a one-shot's item is the caller's to
  // return (the PlaySFX forms return theirs themselves).
  AudioItem* PlaySound(const AudioClipPtr& clip, AudioMixerGroupType mixerType, bool isLoop);
  // Effect `index` once: 3D at pos3D's world position, or 2D. Logs "Index out of clips count"
  // for an index past the list.
  void PlaySFX(int index, bool is3D = false, Transform* pos3D = nullptr);
  void PlaySFX(const AudioClipPtr& clip, bool is3D, Transform* pos3D);
  // `clip` once as a 2D effect; the item returns to the queue when it ends. Null for a missing clip.
  AudioItem* PlaySFX(const AudioClipPtr& clip);
  void PlayButtonClickSFX();
  // Plays `clip` only if more than the limiter's delay has passed since it last played; the
  // delay for the next call becomes `timeDelay`.
  void PlayDelaySFX(const AudioClipPtr& clip, float timeDelay);

  // Switches the looping background music; the music already playing is left alone. Logs
  // "Index out of music clip count" for an index past the list.
  void ChangeBGMusic(int index);
  void ChangeBGMusic(const AudioClipPtr& clip);
  void PauseBGMusic();
  void UnPauseBGMusic();

  // An idle item (a new one when the queue is empty), as a child of the manager.
  AudioItem* GetAudioItem();
  // Back to the queue, deactivated.
  void RecycleAudioItem(AudioItem* item);
  // "Music" for BgMusic, "SFX" for SFX, "Master" otherwise.
  static std::string GetMixerGroup(AudioMixerGroupType mixerType);

  // Decibels of a linear volume, as SetMixerVolume sets them.
  static float ToDecibels(float value);

  void Start() override;

 private:
  AudioItem* CreateAudioItem();
  void PlayBGClip(const AudioClipPtr& clip);
  void ApplySfxLevel();
  void ApplyMusicLevel();
  void ApplyMasterLevel();
  bool mutedForPause = false;
};
