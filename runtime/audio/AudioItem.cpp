#include "runtime/audio/AudioItem.h"

#include <algorithm>
#include <queue>
#include <unordered_map>
#include <vector>

#include "platform/component_registry.h"
#include "platform/time.h"
#include "runtime/audio/AudioManager.h"

HIDEOUT_COMPONENT(AudioItem) {}

namespace {
// A one-shot counts as ended this close to its clip's end, or once the source has stopped.
constexpr float kEndTolerance = 0.01f;
// A booked one-shot is first looked at this long before its clip should run out (the sound
// clocks sum frame steps in single precision, and a window frame may be long), then every frame
// until it has ended.
constexpr double kLookEarly = 0.25;
}  // namespace

// The enabled items, and the one-shots booked by the real-time clock to be looked at.
struct AudioItemClock {
  struct Booking {
    double at;
    uint64_t ticket;  // the watch it belongs to: a stopped, ended or replayed one-shot drops it
    AudioItem* item;
  };
  struct Later {
    bool operator()(const Booking& a, const Booking& b) const { return a.at != b.at ? a.at > b.at : a.ticket > b.ticket; }
  };
  std::vector<AudioItem*> enabled;
  std::priority_queue<Booking, std::vector<Booking>, Later> due;
  std::unordered_map<const AudioItem*, uint64_t> watching;  // one-shots watched for their end
  uint64_t nextTicket = 1;

  // Never destroyed: items may outlive static destruction at exit.
  static AudioItemClock& Get() {
    static auto* clock = new AudioItemClock();
    return *clock;
  }
  void Book(AudioItem* item, uint64_t ticket, double secondsLeft) {
    due.push({Time::UnscaledTime() + std::max(0.0, secondsLeft - kLookEarly), ticket, item});
  }
};

namespace {
const bool hooked = [] {
  AddGlobalFrameHook(World::Phase::AfterUpdate, [] { AudioItem::AfterUpdate(); });
  return true;
}();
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
  AudioItemClock& clock = AudioItemClock::Get();
  const uint64_t ticket = clock.nextTicket++;
  clock.watching[this] = ticket;
  clock.Book(this, ticket, SecondsLeft());
}

void AudioItem::PlaySoundLoop(const AudioClipPtr& clip) {
  if (!clip) return;
  gameObject->SetActive(true);
  StopWatching();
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
  StopWatching();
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

void AudioItem::Follow() {
  // A 3D sound follows its object (sounds attached to a moving character).
  if (source && source->SpatialBlend() > 0) source->SetPosition(transform->Position());
}

bool AudioItem::OneShotEnded() const {
  if (!source || source->IsPaused()) return false;
  const AudioClipPtr& clip = source->Clip();
  return !source->IsPlaying() || !clip || source->Time() >= clip->Length() - kEndTolerance;
}

double AudioItem::SecondsLeft() const {
  const AudioClipPtr& clip = source ? source->Clip() : nullptr;
  if (!clip) return 0.0;
  return (static_cast<double>(clip->Length()) - kEndTolerance - source->Time()) / source->Pitch();
}

void AudioItem::AfterUpdate() {
  AudioItemClock& clock = AudioItemClock::Get();
  for (AudioItem* item : clock.enabled) item->Follow();
  const double now = Time::UnscaledTime();
  std::vector<AudioItemClock::Booking> again;
  while (!clock.due.empty() && clock.due.top().at <= now) {
    const AudioItemClock::Booking booking = clock.due.top();
    clock.due.pop();
    auto it = clock.watching.find(booking.item);
    if (it == clock.watching.end() || it->second != booking.ticket) continue;
    AudioItem* item = booking.item;
    if (item->IsActiveAndEnabled() && item->OneShotEnded()) {
      item->RunFinished();  // may book other items, or this one again
    } else {
      again.push_back(booking);  // near its end (or paused): looked at again next frame
    }
  }
  for (const AudioItemClock::Booking& booking : again) clock.Book(booking.item, booking.ticket, booking.item->SecondsLeft());
}

void AudioItem::StopWatching() { AudioItemClock::Get().watching.erase(this); }

void AudioItem::OnEnable() {
  auto& enabled = AudioItemClock::Get().enabled;
  if (enabledSlot != SIZE_MAX) return;
  enabledSlot = enabled.size();
  enabled.push_back(this);
}

void AudioItem::OnDisable() {
  // An inactive item is silent, like any disabled sound.
  StopWatching();
  if (source) source->Stop();
  LeaveEnabled();
}

AudioItem::~AudioItem() {
  StopWatching();
  LeaveEnabled();
}

void AudioItem::LeaveEnabled() {
  auto& enabled = AudioItemClock::Get().enabled;
  if (enabledSlot == SIZE_MAX) return;
  enabled[enabledSlot] = enabled.back();
  enabled[enabledSlot]->enabledSlot = enabledSlot;
  enabled.pop_back();
  enabledSlot = SIZE_MAX;
}

void AudioItem::RunFinished() {
  StopWatching();
  auto callback = std::move(finished);
  finished = nullptr;
  if (callback) callback();
}
