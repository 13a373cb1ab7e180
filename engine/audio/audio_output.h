#pragma once
// What a sound device does with voices. The sources own the playback clock; an output only
// renders what they tell it. No output at all is the silent backend.
#include <memory>
#include <string>

#include "platform/audio.h"

namespace engine {

// Per-voice values pushed on every change and every update.
struct VoiceParams {
  float gain = 1.0f;     // final linear gain (volume, mixer chain, distance fade)
  float pitch = 1.0f;
  bool loop = false;
  bool positional = false;  // false: played at the listener
  Vector3 position{0.0f};   // world position when positional
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual std::string DeviceName() const = 0;
  // A voice handle, or -1 when the device has no voice left.
  virtual int CreateVoice() = 0;
  virtual void DestroyVoice(int voice) = 0;
  // (Re)starts the voice on `clip` at `offset` seconds.
  virtual void Start(int voice, const AudioClipPtr& clip, float offset, const VoiceParams& params) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Apply(int voice, const VoiceParams& params) = 0;
  virtual void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) = 0;
  // Per-frame housekeeping (releasing device buffers of clips nobody holds).
  virtual void Update() = 0;
};

// Opens an OpenAL device (empty name: the default); null with the reason in `error`.
std::unique_ptr<AudioOutput> OpenOpenAlOutput(const std::string& deviceName, std::string& error);

}  // namespace engine
