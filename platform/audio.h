#pragma once
// Audio: decoded clips, sources that play them in 2D or at a point in the world, one listener,
// and a mixer of output groups whose volumes are exposed as decibel parameters.
//
// Sources keep their own playback clock, advanced by IAudio::Update(dt): a non-looping source
// stops once its clip's length divided by its pitch has passed on that clock, whether or not a
// sound device is open, so callers waiting for the end of a sound never wait forever.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

// Mixer groups and their exposed decibel parameters. Music and SFX sit under Master.
inline constexpr const char* AUDIO_GROUP_MASTER = "Master";
inline constexpr const char* AUDIO_GROUP_MUSIC = "Music";
inline constexpr const char* AUDIO_GROUP_SFX = "SFX";
inline constexpr const char* AUDIO_PARAM_MASTER = "MasterVolume";
inline constexpr const char* AUDIO_PARAM_MUSIC = "MusicVolume";
inline constexpr const char* AUDIO_PARAM_SFX = "SfxVolume";
// At or below this level a group is silent.
inline constexpr float AUDIO_SILENT_DECIBELS = -80.0f;
// Levels above this are taken as this.
inline constexpr float AUDIO_MAX_DECIBELS = 20.0f;

// Linear gain of a mixer level: 10^(dB/20), 0 at or below AUDIO_SILENT_DECIBELS.
float DecibelsToGain(float decibels);

// Decoded 16-bit PCM, interleaved by channel, shared by every source that plays it.
class AudioClip {
 public:
  AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate);
  const std::string& Name() const { return name_; }                 // file name, or given name
  uint64_t Id() const { return id_; }                                // unique per clip instance
  int Channels() const { return channels_; }                         // 1 or 2
  int SampleRate() const { return sampleRate_; }                     // frames per second
  int64_t Frames() const { return frames_; }
  float Length() const { return sampleRate_ > 0 ? float(Frames()) / float(sampleRate_) : 0.0f; }
  // Empty once an output that keeps its own copy took them (DropSamples).
  const std::vector<int16_t>& Samples() const { return samples_; }
  // Called by an output that holds the samples itself: the clip keeps its length only.
  void DropSamples() const { std::vector<int16_t>().swap(samples_); }

 private:
  std::string name_;
  mutable std::vector<int16_t> samples_;
  int channels_;
  int sampleRate_;
  int64_t frames_;
  uint64_t id_;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// How a 3D source fades between its minimum and maximum distance.
enum class AudioRolloff {
  Logarithmic,  // min / distance, held at the maximum distance
  Linear,       // 1 at the minimum distance down to 0 at the maximum
};

// One voice. Destroy it by releasing it; it may outlive its IAudio (it then stays silent).
class AudioSource {
 public:
  virtual ~AudioSource() = default;

  // Replaces the clip; the source stops and its time goes back to 0.
  virtual void SetClip(AudioClipPtr clip) = 0;
  // The clip it plays, or null.
  virtual const AudioClipPtr& Clip() const = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual bool Loop() const = 0;
  // Volume of this source, clamped to 0..1.
  virtual void SetVolume(float volume) = 0;
  virtual float Volume() const = 0;
  // Playback rate (1 = as recorded), clamped to 0.01..10; also scales how fast the time runs.
  virtual void SetPitch(float pitch) = 0;
  virtual float Pitch() const = 0;

  // Starts the clip from the current time (0 after Stop or an end); a playing or paused source
  // starts again from 0. Nothing without a clip.
  virtual void Play() = 0;
  // Holds a playing source at its current time.
  virtual void Pause() = 0;
  // Resumes a paused source where it was held.
  virtual void UnPause() = 0;
  // Stops and rewinds to 0.
  virtual void Stop() = 0;
  // True from Play until Stop or, without loop, until the clip has run out on the update clock.
  virtual bool IsPlaying() const = 0;
  virtual bool IsPaused() const = 0;
  // Playback position in seconds within the clip.
  virtual float Time() const = 0;
  // Moves the playback position (clamped to the clip).
  virtual void SetTime(float seconds) = 0;

  // 0 = 2D (no position, full volume), 1 = 3D at Position(); values between mix the two.
  // Stereo clips fade with distance but are not panned.
  virtual void SetSpatialBlend(float blend) = 0;
  virtual float SpatialBlend() const = 0;
  // World position of a 3D source.
  virtual void SetPosition(const Vector3& position) = 0;
  virtual Vector3 Position() const = 0;
  // Distance range of the 3D fade; max is kept above min.
  virtual void SetDistances(float minDistance, float maxDistance) = 0;
  virtual float MinDistance() const = 0;
  virtual float MaxDistance() const = 0;
  virtual void SetRolloff(AudioRolloff rolloff) = 0;
  virtual AudioRolloff Rolloff() const = 0;
  // Spread of a 3D sound over the speakers, degrees (0..360): from 180 on it comes from all round
  // (faded by distance, not panned); below, it is panned toward its position.
  virtual void SetSpread(float degrees) = 0;
  virtual float Spread() const = 0;
  // The output places it in space: 3D (blend of at least 0.5) and a spread under 180 degrees.
  virtual bool Panned() const = 0;

  // Routes the source to a mixer group; false (and Master) for an unknown group.
  virtual bool SetMixerGroup(std::string_view group) = 0;
  virtual const std::string& MixerGroup() const = 0;
  // What reaches the listener: volume x group chain x distance fade, 0 when not playing.
  virtual float OutputGain() const = 0;
};

class IAudio {
 public:
  virtual ~IAudio() = default;

  // True when no device is open: sources run on the clock but nothing is heard.
  virtual bool IsSilent() const = 0;
  // Name of the open device, empty when silent.
  virtual std::string DeviceName() const = 0;

  // A WAV (PCM 8/16-bit, mono/stereo) or Ogg Vorbis file by a path below resources/ or an
  // absolute path; the same clip while someone holds it. Null (one error line naming the file)
  // when missing or malformed.
  virtual AudioClipPtr LoadClip(std::string_view path) = 0;
  // A new source: 2D, volume 1, pitch 1, no loop, in the Master group.
  virtual std::unique_ptr<AudioSource> CreateSource() = 0;

  // The listener in world coordinates (+X right, +Y up when facing +Z).
  virtual void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) = 0;
  virtual Vector3 ListenerPosition() const = 0;

  // Names of the mixer groups, parents before children.
  virtual std::vector<std::string> MixerGroups() const = 0;
  // The parent group's name, or empty for Master or an unknown group.
  virtual std::string MixerGroupParent(std::string_view group) const = 0;
  // Sets an exposed decibel parameter ("MasterVolume", ...); false for an unknown name.
  virtual bool SetMixerParameter(std::string_view parameter, float decibels) = 0;
  // The value last set on a parameter (0 dB at start); none for an unknown name.
  virtual std::optional<float> MixerParameter(std::string_view parameter) const = 0;
  // Product of the linear gains from a group up to Master; 0 for an unknown group.
  virtual float MixerGroupGain(std::string_view group) const = 0;

  // Advances every playing source by dt seconds and ends those that ran out.
  virtual void Update(float dt) = 0;
};

// OpenAL output on the named device (empty: the default one). When no device or context can be
// opened it logs one "[Audio] ..." line and answers the silent backend instead.
std::unique_ptr<IAudio> CreateOpenAlAudio(const std::string& deviceName = "");
// No device at all; every source still keeps time.
std::unique_ptr<IAudio> CreateSilentAudio();

// The process-wide audio service (silent until the app installs another).
IAudio& Audio();
void SetAudio(std::unique_ptr<IAudio> audio);
