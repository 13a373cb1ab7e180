// The audio manager on the silent audio service: mixer levels, stored switches and volumes, the
// item queue, music changes and the repeat limiter.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "runtime/audio/AudioManager.h"

namespace {
// Builds a silent clip: the buffer holds seconds times 1000 zero samples, so 0.3 s becomes 300.
// The low rate keeps buffers small while the length stays exact enough for tests that count
// frames.
AudioClipPtr MakeClip(const std::string& name, float seconds) {
  const int rate = 1000;
  return std::make_shared<AudioClip>(name, std::vector<int16_t>(static_cast<size_t>(seconds * rate)), 1, rate);
}

class AudioManagerTest : public ::testing::Test {
 protected:
  // Each test starts from an empty world, a reset clock, an in-memory store and its own silent
  // audio service, so no level or stored switch carries over from the test before.
  void SetUp() override {
    ResetWorld();
    Time::Reset();
    SetPreferences(CreateMemoryPreferences());
    SetAudio(CreateSilentAudio());
    Log::SetSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it is dropped first; a line logged while the world is
    // being reset would otherwise still reach it.
    Log::SetSink(nullptr);
    ResetWorld();
    SetAudio(CreateSilentAudio());
    SetPreferences(nullptr);
  }
  // Makes the manager and runs its first frame.
  AudioManager* Make(int items = 2) {
    GameObject* go = GetWorld().CreateObject("AudioManager");
    auto* m = go->AddComponent<AudioManager>();
    // Fields are filled in after AddComponent but before the first frame, because the startup work
    // done in that frame reads them: items = 2 gives two queued items once Make returns.
    m->defaultAudioItemAmout = items;
    m->SFXClips = {MakeClip("pickup", 0.3f), MakeClip("weapon", 0.4f)};
    m->BGMusicClips = {MakeClip("home", 5), MakeClip("match", 6)};
    m->buttonClickAudio = MakeClip("click", 0.06f);
    Frames(1);
    return m;
  }
  // A frame as the app runs it: the world, then the audio clock.
  void Frames(int n, float dt = 1.0f / 60) {
    // The world steps first because it sets the delta that the audio clock then reads. That delta
    // is the unscaled one, so clips keep advancing at time scale 0. Thirty frames at the default
    // step are 0.5 s.
    for (int i = 0; i < n; ++i) {
      GetWorld().Step(dt);
      Audio().Update(Time::UnscaledDeltaTime());
    }
  }
  // 999 stands for a parameter that was never set. It lies far from every level expected here, so
  // a missing parameter fails the comparison instead of passing as 0 dB.
  float Param(const char* name) { return Audio().MixerParameter(name).value_or(999); }
  bool Logged(const std::string& text) const {
    for (auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

// The expected levels follow 20 * log10(volume): 0.5 gives -6.02 dB and 0.1 gives -20 dB. Zero has
// no logarithm and maps to the floor of -120 dB, the same level a switched-off group gets. The
// master has no volume of its own, so it is either 0 or -120.
TEST_F(AudioManagerTest, MixerLevelsFollowVolumesAndSwitches) {
  struct Case {
    const char* name;
    float sfx, music;
    bool sfxOn, musicOn, allOn;
    float sfxDb, musicDb, masterDb;
  };
  const Case cases[] = {
      {"full volumes", 1, 1, true, true, true, 0, 0, 0},
      {"zero volumes", 0, 0, true, true, true, -120, -120, 0},
      {"half volumes", 0.5f, 0.1f, true, true, true, -6.0206f, -20, 0},
      {"switched off at start", 1, 1, false, false, false, -120, -120, -120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    // Every case needs its own store, filled before Make, since the manager applies the stored
    // values to the mixer in its first frame.
    SetPreferences(CreateMemoryPreferences());
    Preferences().SetFloat(AudioManager::SFX_VOLUME_KEY, c.sfx);
    Preferences().SetFloat(AudioManager::BG_MUSIC_VOLUME_KEY, c.music);
    Preferences().SetInt(AudioManager::IS_SFX_ON_KEY, c.sfxOn);
    Preferences().SetInt(AudioManager::IS_MUSIC_ON_KEY, c.musicOn);
    Preferences().SetInt(AudioManager::IS_ALL_ON_KEY, c.allOn);
    Make();
    EXPECT_NEAR(Param(AUDIO_PARAM_SFX), c.sfxDb, 0.01f);
    EXPECT_NEAR(Param(AUDIO_PARAM_MUSIC), c.musicDb, 0.01f);
    EXPECT_NEAR(Param(AUDIO_PARAM_MASTER), c.masterDb, 0.01f);
  }
}

TEST_F(AudioManagerTest, SwitchesFlipStoreAndRestoreTheirOwnVolume) {
  AudioManager* m = Make();
  m->SetSFXVolume(0.25f);
  m->SetBGMusicVolume(0.5f);

  // The toggles return the new state, so false here means the music is now off.
  EXPECT_FALSE(m->TurnOnOffMusic());
  // The fallback of -1 differs from both stored states, so the check also fails if nothing was
  // written.
  EXPECT_EQ(Preferences().GetInt(AudioManager::IS_MUSIC_ON_KEY, -1), 0);
  EXPECT_FLOAT_EQ(Param(AUDIO_PARAM_MUSIC), AudioManager::OFF_DECIBELS);
  // A volume change while switched off stays silent.
  m->SetBGMusicVolume(0.8f);
  EXPECT_FLOAT_EQ(Param(AUDIO_PARAM_MUSIC), AudioManager::OFF_DECIBELS);
  EXPECT_TRUE(m->TurnOnOffMusic());
  // Switching on takes the volume set while off, 0.8, and not the 0.5 that was in force when the
  // music was switched off.
  EXPECT_NEAR(Param(AUDIO_PARAM_MUSIC), AudioManager::ToDecibels(0.8f), 1e-4f);

  EXPECT_FALSE(m->TurnOnOffSFX());
  EXPECT_FLOAT_EQ(Param(AUDIO_PARAM_SFX), AudioManager::OFF_DECIBELS);
  EXPECT_TRUE(m->TurnOnOffSFX());
  // The effects come back at their own 0.25, untouched by the music changes above.
  EXPECT_NEAR(Param(AUDIO_PARAM_SFX), AudioManager::ToDecibels(0.25f), 1e-4f);

  EXPECT_FALSE(m->TurnOnOffAll());
  EXPECT_FLOAT_EQ(Param(AUDIO_PARAM_MASTER), AudioManager::OFF_DECIBELS);
  EXPECT_TRUE(m->TurnOnOffAll());
  EXPECT_FLOAT_EQ(Param(AUDIO_PARAM_MASTER), 0);

  // Everything is in the store, for the next run.
  EXPECT_FLOAT_EQ(Preferences().GetFloat(AudioManager::SFX_VOLUME_KEY, -1), 0.25f);
  EXPECT_FLOAT_EQ(Preferences().GetFloat(AudioManager::BG_MUSIC_VOLUME_KEY, -1), 0.8f);
  EXPECT_EQ(Preferences().GetInt(AudioManager::IS_ALL_ON_KEY, -1), 1);
}

// No frame is run here: the getters answer straight from the store, or from the default fields
// while a key is absent.
TEST_F(AudioManagerTest, DefaultsApplyOnlyWhileNothingIsStored) {
  GameObject* go = GetWorld().CreateObject("AudioManager");
  auto* m = go->AddComponent<AudioManager>();
  m->defaultSfxVolume = 0.3f;
  m->defaultBGMusicVolume = 0.6f;
  EXPECT_FLOAT_EQ(m->SFXVolume(), 0.3f);
  EXPECT_FLOAT_EQ(m->BGMusicVolume(), 0.6f);
  EXPECT_TRUE(m->IsSFXOn() && m->IsMusicOn() && m->IsAllOn());
  Preferences().SetFloat(AudioManager::SFX_VOLUME_KEY, 0.9f);
  Preferences().SetInt(AudioManager::IS_SFX_ON_KEY, 2);  // neither 0 nor 1: the default
  // The stored 0.9 wins over the default of 0.3 on the very next call, so the getter keeps no
  // earlier answer.
  EXPECT_FLOAT_EQ(m->SFXVolume(), 0.9f);
  EXPECT_TRUE(m->IsSFXOn());
  Preferences().SetInt(AudioManager::IS_SFX_ON_KEY, 0);
  EXPECT_FALSE(m->IsSFXOn());
}

TEST_F(AudioManagerTest, OneShotItemsReturnToTheQueueAndAreReusedInOrder) {
  AudioManager* m = Make(2);
  ASSERT_EQ(m->UnuseAudioItems.size(), 2u);
  // Five overlapping effects need three more items.
  std::vector<AudioItem*> used;
  // The first two effects use up the queue; the other three each make a new item.
  for (int i = 0; i < 5; ++i) {
    AudioItem* item = m->PlaySFX(m->SFXClips[0]);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsPlaying());
    used.push_back(item);
  }
  EXPECT_TRUE(m->UnuseAudioItems.empty());
  Frames(10);  // 0.17 s: still playing
  EXPECT_TRUE(m->UnuseAudioItems.empty());
  // Thirty frames in all, about 0.5 s, which is longer than the 0.3 s clip.
  Frames(20);  // past 0.3 s
  // The three extra items join the queue as well, so it grows from 2 to 5 and does not shrink back
  // to its starting size.
  ASSERT_EQ(m->UnuseAudioItems.size(), 5u);
  for (AudioItem* item : used) EXPECT_FALSE(item->gameObject->ActiveSelf());
  // The next effect takes the item that went back first.
  AudioItem* head = m->UnuseAudioItems.front();
  EXPECT_EQ(m->PlaySFX(m->SFXClips[1]), head);
  EXPECT_EQ(m->UnuseAudioItems.size(), 4u);
}

TEST_F(AudioManagerTest, OneShotsEndWhileTheGameIsPaused) {
  AudioManager* m = Make(1);
  Time::SetTimeScale(0);
  m->PlayButtonClickSFX();
  EXPECT_TRUE(m->UnuseAudioItems.empty());
  // Ten frames are about 0.17 s of unscaled time, enough for the 0.06 s click although game time
  // stands still.
  Frames(10);
  EXPECT_EQ(m->UnuseAudioItems.size(), 1u);
  Time::SetTimeScale(1);
}

TEST_F(AudioManagerTest, FinishCallbacksRunOnceWhenTheClipEnds) {
  AudioManager* m = Make(1);
  int first = 0, second = 0;
  AudioItem* item = m->PlaySound(m->SFXClips[0], AudioMixerGroupType::SFX, false);
  ASSERT_NE(item, nullptr);
  item->SetFinishAction([&] { ++first; });
  // Adding keeps the action already set, so both counters must move.
  item->AddFinishAction([&] { ++second; });
  // One second covers the 0.3 s clip more than three times over, so a callback that repeated would
  // show up in the counts.
  Frames(60);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(item->finished);
  // PlaySound leaves a one-shot's item with its caller: not queued.
  EXPECT_TRUE(m->UnuseAudioItems.empty());
  item->Recyle();
  item->Recyle();  // twice: still queued once
  EXPECT_EQ(m->UnuseAudioItems.size(), 1u);
}

// A one-shot ends on the first frame that finds its source stopped or within 10 ms of the clip's
// end (the source's clock as the frame starts), whatever the clip, pitch, frame length or pauses.
TEST_F(AudioManagerTest, AOneShotEndsOnTheFirstFrameItsClipHasRunOut) {
  struct Case {
    const char* name;
    float seconds, pitch, dt;
    int pauseFrom, pauseTo;  // frames after the start, -1: never paused
  };
  const Case cases[] = {
      {"at 60 Hz", 0.3f, 1, 1.0f / 60, -1, -1},
      {"twice as fast", 1.0f, 2, 1.0f / 60, -1, -1},
      {"half as fast", 0.4f, 0.5f, 1.0f / 60, -1, -1},
      {"long frames", 0.75f, 1, 0.1f, -1, -1},
      {"shorter than the tolerance", 0.005f, 1, 1.0f / 60, -1, -1},
      {"paused halfway", 0.5f, 1, 1.0f / 60, 10, 70},
      {"paused near the end", 0.5f, 1, 1.0f / 60, 27, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    AudioManager* m = Make(1);
    AudioClipPtr clip = MakeClip("effect", c.seconds);
    AudioItem* item = m->GetAudioItem();
    item->Source()->SetPitch(c.pitch);
    int ended = 0;
    item->SetFinishAction([&] { ++ended; });
    item->PlaySoundOnce(clip);
    AudioSource* source = item->Source();
    bool due = false;
    for (int frame = 0; frame < 400 && !ended; ++frame) {
      if (frame == c.pauseFrom) item->PauseSound();
      if (frame == c.pauseTo) item->UnPauseSound();
      due = !source->IsPaused() && (!source->IsPlaying() || source->Time() >= clip->Length() - 0.01f);
      Frames(1, c.dt);
      ASSERT_EQ(ended, due ? 1 : 0) << "frame " << frame << ", clip time " << source->Time();
    }
    EXPECT_EQ(ended, 1);
  }
}

// A one-shot stopped, or its item given a new one-shot, does not end on the old clip's time; an
// item destroyed while it plays is simply gone.
TEST_F(AudioManagerTest, AStoppedReplayedOrDestroyedOneShotKeepsNoOldEnd) {
  AudioManager* m = Make(2);
  int ends = 0;
  AudioItem* replayed = m->GetAudioItem();
  replayed->PlaySoundOnce(MakeClip("short", 0.2f));
  Frames(6);
  replayed->PlaySoundOnce(MakeClip("long", 1.0f));
  replayed->SetFinishAction([&] { ++ends; });
  AudioItem* stopped = m->GetAudioItem();
  stopped->PlaySoundOnce(MakeClip("short", 0.2f));
  stopped->SetFinishAction([&] { ++ends; });
  stopped->StopSound();
  AudioItem* destroyed = m->PlaySFX(MakeClip("short", 0.2f));
  GetWorld().Destroy(destroyed->gameObject);
  Frames(30);  // 0.5 s: past the short clips' end
  EXPECT_EQ(ends, 0);
  Frames(40);  // past the long one's
  EXPECT_EQ(ends, 1);
}

// A 3D item on a moving object keeps its source where the object is.
TEST_F(AudioManagerTest, A3DItemFollowsItsObject) {
  AudioManager* m = Make(1);
  GameObject* walker = GetWorld().CreateObject("Walker");
  AudioItem* steps = m->PlaySound(MakeClip("steps", 1), AudioMixerGroupType::SFX, true);
  steps->transform->SetParent(walker->transform, false);
  steps->Set3DSound(20);
  for (float x : {3.0f, 7.5f}) {
    walker->transform->SetPosition(Vector3(x, 0, 1));
    Frames(1);
    EXPECT_EQ(steps->Source()->Position(), Vector3(x, 0, 1));
  }
}

TEST_F(AudioManagerTest, EffectsAre2DOr3DInTheEffectsGroup) {
  // With an empty starting queue each effect makes its own item, so the children found below are
  // exactly the two played, in playing order.
  AudioManager* m = Make(0);
  GameObject* at = GetWorld().CreateObject("Point");
  at->transform->SetPosition(Vector3(4, 0, 9));
  m->PlaySFX(0, true, at->transform);
  m->PlaySFX(1, false, nullptr);
  std::vector<AudioItem*> items;
  m->gameObject->GetComponentsInChildren(items);
  ASSERT_EQ(items.size(), 2u);
  AudioSource* s3d = items[0]->Source();
  EXPECT_EQ(s3d->MixerGroup(), AUDIO_GROUP_SFX);
  EXPECT_FLOAT_EQ(s3d->SpatialBlend(), 1);
  EXPECT_FLOAT_EQ(s3d->MaxDistance(), AudioManager::SFX_3D_DISTANCE);
  EXPECT_EQ(s3d->Rolloff(), AudioRolloff::Linear);
  EXPECT_EQ(s3d->Position(), Vector3(4, 0, 9));
  EXPECT_FLOAT_EQ(s3d->Spread(), 360);  // heard from all round, faded by distance
  AudioSource* s2d = items[1]->Source();
  EXPECT_FLOAT_EQ(s2d->Spread(), 0);
  EXPECT_EQ(s2d->MixerGroup(), AUDIO_GROUP_SFX);
  EXPECT_FLOAT_EQ(s2d->SpatialBlend(), 0);
  EXPECT_FLOAT_EQ(s2d->MaxDistance(), AudioManager::SFX_2D_DISTANCE);
  // A reused item starts 2D again.
  Frames(40);
  // The 0.3 s clip ended before the 0.4 s one, so the head of the queue is the item that was
  // played in 3D. That makes this a real check that its settings are put back.
  AudioItem* again = m->PlaySFX(m->SFXClips[0]);
  EXPECT_FLOAT_EQ(again->Source()->SpatialBlend(), 0);
}

TEST_F(AudioManagerTest, BadIndicesAndMissingClipsPlayNothing) {
  AudioManager* m = Make(1);
  m->PlaySFX(7);
  EXPECT_TRUE(Logged("Index out of clips count"));
  m->ChangeBGMusic(5);
  EXPECT_TRUE(Logged("Index out of music clip count"));
  EXPECT_EQ(m->PlaySound(nullptr, AudioMixerGroupType::SFX, false), nullptr);
  EXPECT_EQ(m->PlaySFX(AudioClipPtr{}), nullptr);
  // The rejected calls took no item from the queue, and the music item was not even created.
  EXPECT_EQ(m->UnuseAudioItems.size(), 1u);
  EXPECT_EQ(m->bgAudioItem, nullptr);
}

TEST_F(AudioManagerTest, MusicChangesOnlyForAnotherTrack) {
  AudioManager* m = Make(1);
  // This clip is not in BGMusicClips, so the test mixes tracks given by clip with tracks chosen by
  // index.
  AudioClipPtr homeClip = MakeClip("home-screen", 8);
  m->ChangeBGMusic(homeClip);
  ASSERT_NE(m->bgAudioItem, nullptr);
  AudioSource* music = m->bgAudioItem->Source();
  EXPECT_EQ(music->MixerGroup(), AUDIO_GROUP_MUSIC);
  EXPECT_TRUE(music->Loop());
  Frames(30);
  float playedFor = music->Time();
  EXPECT_GT(playedFor, 0.4f);
  m->ChangeBGMusic(homeClip);  // the same clip: not restarted
  // An unchanged play position shows that the second request left the source alone; a restart
  // would have put it back to 0.
  EXPECT_FLOAT_EQ(music->Time(), playedFor);

  m->ChangeBGMusic(1);
  EXPECT_EQ(music->Clip(), m->BGMusicClips[1]);
  EXPECT_EQ(m->bgAudioItem->Source(), music);  // one music item for the run
  // Back to the home clip after a track chosen by index: it does change.
  m->ChangeBGMusic(homeClip);
  EXPECT_EQ(music->Clip(), homeClip);
  m->ChangeBGMusic(1);
  EXPECT_EQ(music->Clip(), m->BGMusicClips[1]);

  m->PauseBGMusic();
  EXPECT_TRUE(music->IsPaused());
  m->UnPauseBGMusic();
  EXPECT_TRUE(music->IsPlaying());
  // Music is never handed out as an idle item.
  EXPECT_EQ(std::count(m->UnuseAudioItems.begin(), m->UnuseAudioItems.end(), m->bgAudioItem), 0);
}

// With a delay of 0.1 s, a second request after 0.05 s is dropped and one after 0.2 s plays.
TEST_F(AudioManagerTest, RepeatLimiterLetsAClipThroughOncePerDelay) {
  struct Case {
    const char* name;
    int framesApart;  // at 1/100 s per frame
    size_t plays;
  };
  const Case cases[] = {{"0.05 s apart", 5, 1}, {"0.2 s apart", 20, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    AudioManager* m = Make(0);
    // The clip lasts 1 s, longer than either gap, so the first item is still busy at the second
    // request. Each play therefore needs its own item, and the item count equals the number of
    // plays.
    AudioClipPtr clip = MakeClip("step", 1);
    m->PlayDelaySFX(clip, 0.1f);
    Frames(c.framesApart, 0.01f);
    m->PlayDelaySFX(clip, 0.1f);
    std::vector<AudioItem*> items;
    m->gameObject->GetComponentsInChildren(items);
    EXPECT_EQ(items.size(), c.plays);
  }
}
}  // namespace
