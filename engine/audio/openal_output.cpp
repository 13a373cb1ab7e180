// OpenAL Soft output. Distance fading is computed by the sources (AL_NONE distance model), so
// OpenAL only pans positional voices. The world is left-handed (+Z forward, +X right), OpenAL
// right-handed, hence the flipped Z.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <unordered_map>
#include <vector>

#include "engine/audio/audio_output.h"

namespace engine {
namespace {

// The weak reference lets the clip die while its buffer is cached; Update then deletes the buffer.
struct ClipBuffer {
  std::weak_ptr<const AudioClip> clip;
  ALuint buffer = 0;
};

// Maps voice handles to OpenAL sources and shares one buffer among all voices playing the same
// clip. Calls with an unknown handle do nothing.
class OpenAlOutput final : public AudioOutput {
 public:
  // Takes over the device and context, which the destructor releases. Bind comes first because the
  // distance model is set on the current context.
  OpenAlOutput(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    Bind();
    alDistanceModel(AL_NONE);
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    name_ = name ? name : "";
  }

  // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
  // source. The context is made non-current before it is destroyed, and the device closes last.
  ~OpenAlOutput() override {
    Bind();
    for (auto& [voice, source] : voices_) alDeleteSources(1, &source);
    for (auto& [id, entry] : buffers_) alDeleteBuffers(1, &entry.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  std::string DeviceName() const override { return name_; }

  int CreateVoice() override {
    Bind();
    // Clears any earlier error, so the check below reports on alGenSources alone.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return -1;
    // Handles count up and are not reused, so a stale one finds nothing instead of another voice's
    // source.
    const int voice = nextVoice_++;
    voices_[voice] = source;
    return voice;
  }

  void DestroyVoice(int voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Bind();
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    voices_.erase(it);
  }

  void Start(int voice, const AudioClipPtr& clip, float offset, const VoiceParams& params) override {
    const ALuint source = Source(voice);
    if (!source || !clip) return;
    const ALuint buffer = BufferOf(clip);
    // A playing or paused source does not accept a new buffer, so it is stopped first. When the
    // upload failed, the old clip is still detached and the voice stays silent.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, ALint(buffer));
    if (!buffer) return;
    ApplyTo(source, params);
    alSourcef(source, AL_SEC_OFFSET, offset);
    alSourcePlay(source);
  }

  void Pause(int voice) override {
    if (const ALuint source = Source(voice)) alSourcePause(source);
  }

  void Resume(int voice) override {
    const ALuint source = Source(voice);
    if (!source) return;
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // Playing a source that is already playing would restart it from the beginning, and a stopped
    // one would start again, so only the paused state is resumed.
    if (state == AL_PAUSED) alSourcePlay(source);
  }

  void Stop(int voice) override {
    const ALuint source = Source(voice);
    if (!source) return;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);  // frees the buffer for release once its clip is gone
  }

  void Apply(int voice, const VoiceParams& params) override {
    if (const ALuint source = Source(voice)) ApplyTo(source, params);
  }

  void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) override {
    Bind();
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    // OpenAL expects the forward vector first, then up; both get the same Z flip as the position.
    const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
  }

  void Update() override {
    Bind();
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  // OpenAL calls act on whichever context is current, so each path that reaches them must pass
  // through here, directly or by way of Source.
  void Bind() {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  }

  // Returns 0, which is not a valid source name, for an unknown handle. On success the context is
  // already bound, so callers can use the source at once.
  ALuint Source(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0;
    Bind();
    return it->second;
  }

  // The context must be bound before this is called; Start does that through Source.
  ALuint BufferOf(const AudioClipPtr& clip) {
    auto it = buffers_.find(clip->Id());
    if (it != buffers_.end()) return it->second.buffer;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto& samples = clip->Samples();
    // The size is in bytes: 1000 stereo frames are 2000 samples, or 4000 bytes.
    alBufferData(buffer, format, samples.data(), ALsizei(samples.size() * sizeof(int16_t)),
                 clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      buffer = 0;
    } else {
      // From here on, later starts of this clip rely on the cached buffer, so its entry has to
      // stay for as long as the clip lives.
      clip->DropSamples();  // the buffer holds them
    }
    // A failed upload is remembered as 0 so the clip plays silently rather than retrying.
    buffers_[clip->Id()] = {clip, buffer};
    return buffer;
  }

  static void ApplyTo(ALuint source, const VoiceParams& p) {
    alSourcef(source, AL_GAIN, p.gain);
    alSourcef(source, AL_PITCH, p.pitch);
    alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // A relative source at the origin sits exactly at the listener. The zero position must be
    // written too, since the source may still hold a world position from earlier parameters.
    alSourcei(source, AL_SOURCE_RELATIVE, p.positional ? AL_FALSE : AL_TRUE);
    if (p.positional)
      alSource3f(source, AL_POSITION, p.position.x, p.position.y, -p.position.z);
    else
      alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::string name_;
  std::unordered_map<int, ALuint> voices_;
  std::unordered_map<uint64_t, ClipBuffer> buffers_;
  int nextVoice_ = 0;
};

}  // namespace

// The device is closed here if no context can be made; otherwise the returned output owns both.
std::unique_ptr<AudioOutput> OpenOpenAlOutput(const std::string& deviceName, std::string& error) {
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) {
    error = deviceName.empty() ? "the default device cannot be opened"
                               : "device \"" + deviceName + "\" cannot be opened";
    return nullptr;
  }
  // No effect sends: nothing here uses effect slots, and each send costs memory in every voice.
  const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    alcCloseDevice(device);
    error = "no context on the device";
    return nullptr;
  }
  return std::make_unique<OpenAlOutput>(device, context);
}

}  // namespace engine
