// The audio service: sources keep their own state and clock; an optional output device
// renders them. Without a device everything behaves the same, only nothing is heard.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/audio_decoder.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_output.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace engine {

namespace {
// A clip counts as ended this close to its end, so summed frame steps do not miss it.
constexpr float END_TOLERANCE = 1e-4f;
// Kept above zero so that a playing clock still moves forward.
constexpr float MIN_PITCH = 0.01f;
constexpr float MAX_PITCH = 10.0f;
// Keeps the minimum distance above zero, since the logarithmic fade divides by a distance clamped
// to it.
constexpr float MIN_DISTANCE_FLOOR = 0.01f;
}  // namespace

class AudioSourceImpl;

// State shared by the service and its sources, so a source may outlive the service.
class AudioCore {
 public:
  explicit AudioCore(std::unique_ptr<AudioOutput> output) : output(std::move(output)) {}

  // Null for the silent backend, so each use is guarded.
  std::unique_ptr<AudioOutput> output;
  AudioMixer mixer;
  Vector3 listenerPosition{0.0f};
  // Not owned: each source adds itself when constructed and removes itself when destroyed.
  std::vector<AudioSourceImpl*> sources;
  // Weak, so the cache shares a clip while somebody holds it but does not keep it alive.
  std::unordered_map<std::string, std::weak_ptr<const AudioClip>> clips;
  // Paths whose failure was already logged. They are still tried again on each load.
  std::unordered_set<std::string> failedPaths;
  bool voicesExhaustedLogged = false;
};

// A source with its own clock and state, mirrored to a device voice if it got one. Setters store
// the value first and then push it, so a source without a voice reports the same state. Outside
// Stopped there is a clip: Play refuses to start without one and SetClip stops first.
class AudioSourceImpl final : public AudioSource {
 public:
  explicit AudioSourceImpl(std::shared_ptr<AudioCore> core) : core_(std::move(core)) {
    groupIndex_ = core_->mixer.FindGroup(AUDIO_GROUP_MASTER);
    if (core_->output) {
      voice_ = core_->output->CreateVoice();
      if (voice_ < 0 && !core_->voicesExhaustedLogged) {
        core_->voicesExhaustedLogged = true;
        Log::Warning("[Audio] The device has no voice left; further sources play silently");
      }
    }
    core_->sources.push_back(this);
  }

  ~AudioSourceImpl() override {
    auto& list = core_->sources;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (HasVoice()) core_->output->DestroyVoice(voice_);
  }

  void SetClip(AudioClipPtr clip) override {
    // Stopping first keeps the voice from going on with the old clip and rewinds the clock for the
    // new one.
    Stop();
    clip_ = std::move(clip);
  }
  const AudioClipPtr& Clip() const override { return clip_; }

  void SetLoop(bool loop) override {
    loop_ = loop;
    Push();
  }
  bool Loop() const override { return loop_; }

  void SetVolume(float volume) override {
    // NaN passes through clamp unchanged, so non-finite input is caught before it; here it means
    // silence.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    Push();
  }
  float Volume() const override { return volume_; }

  void SetPitch(float pitch) override {
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, MIN_PITCH, MAX_PITCH) : 1.0f;
    Push();
  }
  float Pitch() const override { return pitch_; }

  void Play() override {
    if (!clip_) return;
    // A stopped source starts from time_, which SetTime may have set beforehand; a playing or
    // paused one restarts from the beginning.
    if (state_ != State::Stopped) time_ = 0.0f;
    state_ = State::Playing;
    if (HasVoice()) core_->output->Start(voice_, clip_, time_, Params());
  }

  void Pause() override {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    if (HasVoice()) core_->output->Pause(voice_);
  }

  void UnPause() override {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    if (HasVoice()) {
      // Refreshes the voice before it sounds again, since the listener or a mixer level may have
      // changed since the last push.
      core_->output->Apply(voice_, Params());
      core_->output->Resume(voice_);
    }
  }

  void Stop() override {
    const bool wasActive = state_ != State::Stopped;
    state_ = State::Stopped;
    time_ = 0.0f;
    if (wasActive && HasVoice()) core_->output->Stop(voice_);
  }

  bool IsPlaying() const override { return state_ == State::Playing; }
  bool IsPaused() const override { return state_ == State::Paused; }
  float Time() const override { return time_; }

  // Seeks within the clip, clamped to its length. On a stopped source the time is only stored, for
  // the next Play.
  void SetTime(float seconds) override {
    const float length = clip_ ? clip_->Length() : 0.0f;
    time_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, length) : 0.0f;
    if (state_ == State::Stopped || !HasVoice()) return;
    core_->output->Start(voice_, clip_, time_, Params());
    // Start sets the voice playing, so a paused source has to be paused again after the seek.
    if (state_ == State::Paused) core_->output->Pause(voice_);
  }

  void SetSpatialBlend(float blend) override {
    spatialBlend_ = std::isfinite(blend) ? std::clamp(blend, 0.0f, 1.0f) : 0.0f;
    Push();
  }
  float SpatialBlend() const override { return spatialBlend_; }
  void SetSpread(float degrees) override {
    spread_ = std::isfinite(degrees) ? std::clamp(degrees, 0.0f, 360.0f) : 0.0f;
    Push();
  }
  float Spread() const override { return spread_; }
  // Panning is all or nothing for the device: from a blend of 0.5 up, and with a spread under 180
  // degrees, the voice is placed in the world. The distance fade still follows the exact blend.
  bool Panned() const override { return spatialBlend_ >= 0.5f && spread_ < 180.0f; }

  void SetPosition(const Vector3& position) override {
    position_ = position;
    Push();
  }
  Vector3 Position() const override { return position_; }

  void SetDistances(float minDistance, float maxDistance) override {
    minDistance_ = std::isfinite(minDistance) ? std::max(minDistance, MIN_DISTANCE_FLOOR) : 1.0f;
    // Uses the minimum already corrected above: a request of 5 and 3 gives 5 and 5.01. The linear
    // fade divides by the difference of the two.
    maxDistance_ = std::isfinite(maxDistance) ? std::max(maxDistance, minDistance_ + MIN_DISTANCE_FLOOR)
                                              : minDistance_ + MIN_DISTANCE_FLOOR;
    Push();
  }
  float MinDistance() const override { return minDistance_; }
  float MaxDistance() const override { return maxDistance_; }

  void SetRolloff(AudioRolloff rolloff) override {
    rolloff_ = rolloff;
    Push();
  }
  AudioRolloff Rolloff() const override { return rolloff_; }

  bool SetMixerGroup(std::string_view group) override {
    int index = core_->mixer.FindGroup(group);
    const bool found = index >= 0;
    // An unknown name falls back to Master, so the index stays valid for MixerGroup and the gain;
    // the caller learns of it from the result.
    if (!found) index = core_->mixer.FindGroup(AUDIO_GROUP_MASTER);
    groupIndex_ = index;
    Push();
    return found;
  }
  const std::string& MixerGroup() const override { return core_->mixer.GroupName(groupIndex_); }

  // Zero while paused or stopped, whereas the gain sent to the voice ignores the state.
  float OutputGain() const override { return state_ == State::Playing ? AudibleGain() : 0.0f; }

  // Advances the clock; a clip that ran out either wraps (loop) or stops.
  void Advance(float dt) {
    if (state_ != State::Playing || !clip_) return;
    const float length = clip_->Length();
    // The clock counts clip seconds: at pitch 2 a step of 0.5 s advances it by 1.
    time_ += dt * pitch_;
    if (time_ + END_TOLERANCE < length) return;
    if (loop_ && length > 0.0f) {
      // The modulo keeps the overshoot, even across several laps: a 2 s clip at 2.3 s goes on at
      // 0.3 s.
      time_ = std::fmod(time_, length);
      // A time just short of the end counts as the next lap's start: 1.99995 s of 2 s becomes 0.
      if (time_ + END_TOLERANCE >= length) time_ = 0.0f;
      return;
    }
    // Also reached by a looping clip of zero length, which has nothing to wrap around.
    Stop();
  }

  // Sends the current values to the voice. A stopped source sends nothing; the next Play passes
  // fresh values to Start.
  void Push() {
    if (HasVoice() && state_ != State::Stopped) core_->output->Apply(voice_, Params());
  }

 private:
  enum class State { Stopped, Playing, Paused };

  bool HasVoice() const { return voice_ >= 0 && core_->output; }

  // Fades from 1 at or inside the minimum distance. With distances 1 and 5, a source 3 away gets
  // 0.5 linear or 1/3 logarithmic. Past the maximum, linear stays at 0 while logarithmic holds at
  // 1/5 and does not fall silent.
  float DistanceFade() const {
    const float distance = glm::length(position_ - core_->listenerPosition);
    const float d = std::clamp(distance, minDistance_, maxDistance_);
    if (rolloff_ == AudioRolloff::Linear) return 1.0f - (d - minDistance_) / (maxDistance_ - minDistance_);
    return minDistance_ / d;
  }

  float AudibleGain() const {
    // Mixes the unfaded and faded levels: a blend of 0.5 with a fade of 0.2 gives 0.5 + 0.1 = 0.6.
    const float spatial = 1.0f - spatialBlend_ + spatialBlend_ * DistanceFade();
    return volume_ * core_->mixer.GroupGain(groupIndex_) * spatial;
  }

  VoiceParams Params() const {
    VoiceParams p;
    p.gain = AudibleGain();
    p.pitch = pitch_;
    p.loop = loop_;
    p.positional = Panned();
    p.position = position_;
    return p;
  }

  // Shared ownership keeps the mixer and the device usable until the last source is gone.
  std::shared_ptr<AudioCore> core_;
  // Stays -1 without a device or when no voice was left; the source then only keeps its clock.
  int voice_ = -1;
  AudioClipPtr clip_;
  State state_ = State::Stopped;
  float time_ = 0.0f;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float spatialBlend_ = 0.0f;
  float spread_ = 0.0f;
  Vector3 position_{0.0f};
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;
  AudioRolloff rolloff_ = AudioRolloff::Logarithmic;
  int groupIndex_ = 0;
};

class AudioSystem final : public IAudio {
 public:
  explicit AudioSystem(std::unique_ptr<AudioOutput> output)
      : core_(std::make_shared<AudioCore>(std::move(output))) {}

  bool IsSilent() const override { return !core_->output; }
  std::string DeviceName() const override { return core_->output ? core_->output->DeviceName() : ""; }

  AudioClipPtr LoadClip(std::string_view path) override {
    // The path as given is the key, so two spellings of one file are cached as separate clips.
    const std::string key(path);
    if (auto it = core_->clips.find(key); it != core_->clips.end()) {
      if (auto clip = it->second.lock()) return clip;
    }
    const bool reported = core_->failedPaths.count(key) > 0;
    auto fail = [&](const std::string& why) -> AudioClipPtr {
      if (!reported) {
        core_->failedPaths.insert(key);
        Log::Error("[Audio] Cannot load clip " + key + ": " + why);
      }
      return nullptr;
    };

    // Relative paths only ever reach below resources/.
    const std::string file = std::filesystem::path(key).is_absolute() ? key : Resources::Resolve(key);
    std::ifstream in;
    if (!file.empty()) in.open(file, std::ios::binary);
    if (!in.is_open()) return fail("file not found");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    AudioClipPtr clip = DecodeAudio(std::filesystem::path(key).filename().string(), bytes, error);
    if (!clip) return fail(error);
    // Forgetting the failure lets a later one on the same path be logged again.
    core_->failedPaths.erase(key);
    core_->clips[key] = clip;
    return clip;
  }

  std::unique_ptr<AudioSource> CreateSource() override { return std::make_unique<AudioSourceImpl>(core_); }

  void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) override {
    core_->listenerPosition = position;
    if (core_->output) core_->output->SetListener(position, forward, up);
  }
  Vector3 ListenerPosition() const override { return core_->listenerPosition; }

  std::vector<std::string> MixerGroups() const override {
    std::vector<std::string> names;
    for (int i = 0; i < core_->mixer.GroupCount(); ++i) names.push_back(core_->mixer.GroupName(i));
    return names;
  }

  std::string MixerGroupParent(std::string_view group) const override {
    const int index = core_->mixer.FindGroup(group);
    if (index < 0) return "";
    const int parent = core_->mixer.GroupParent(index);
    // An empty result means either an unknown group or a root.
    return parent < 0 ? "" : core_->mixer.GroupName(parent);
  }

  bool SetMixerParameter(std::string_view parameter, float decibels) override {
    return core_->mixer.SetParameter(parameter, decibels);
  }
  std::optional<float> MixerParameter(std::string_view parameter) const override {
    return core_->mixer.Parameter(parameter);
  }
  float MixerGroupGain(std::string_view group) const override {
    // An unknown name gives index -1, for which the mixer returns 0.
    return core_->mixer.GroupGain(core_->mixer.FindGroup(group));
  }

  void Update(float dt) override {
    // A negative or NaN step counts as zero: the clocks stand still, but the values are still
    // pushed.
    if (!(dt > 0.0f)) dt = 0.0f;
    for (AudioSourceImpl* s : core_->sources) {
      // Advancing comes first, so a clip that ends in this step is already stopped and gets no
      // push.
      s->Advance(dt);
      s->Push();  // mixer levels and the listener may have moved
    }
    if (core_->output) core_->output->Update();
  }

 private:
  std::shared_ptr<AudioCore> core_;
};

}  // namespace engine

std::unique_ptr<IAudio> CreateSilentAudio() { return std::make_unique<engine::AudioSystem>(nullptr); }

// Falls back to the silent service when the device cannot be opened, so the caller gets a working
// service either way.
std::unique_ptr<IAudio> CreateOpenAlAudio(const std::string& deviceName) {
  std::string error;
  auto output = engine::OpenOpenAlOutput(deviceName, error);
  if (!output) {
    Log::Warning("[Audio] No sound device (" + error + "); playing silently");
    return CreateSilentAudio();
  }
  return std::make_unique<engine::AudioSystem>(std::move(output));
}
