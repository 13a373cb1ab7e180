/*
 * Checks the audio service end to end: loading clips, how sources keep time, the mixer's gains,
 * and what happens when the device cannot open or goes away. WAV files are built byte by byte and
 * written to a temporary folder, so the loader reads real files whose expected length and samples
 * are known. Time moves only through Advance, which feeds fixed frames to Update, so results don't
 * depend on the machine's speed. The timing tests run once on the silent backend and once on
 * OpenAL's null device, which must agree. The log sink is shared by the whole process, and the
 * tests that count lines replace it for a while.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace fs = std::filesystem;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// OpenAL reads its driver list once per process, so the silent null driver is chosen before
// any test opens a device.
const bool NULL_DRIVER_CHOSEN = ::setenv("ALSOFT_DRIVERS", "null", 1) == 0;

// Collects the log lines written while it lives.
class LogCapture {
 public:
  LogCapture() {
    // The sink keeps this object's address, so a capture must not be copied or moved while it is
    // installed.
    Log::SetSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
  }
  // Clears the sink instead of restoring the previous one, so captures must not overlap: the end
  // of an inner one would silence the outer.
  ~LogCapture() { Log::SetSink(nullptr); }
  std::vector<std::string> lines;
};

// RIFF numbers are little-endian, low byte first: 22050 is 0x5622 and becomes 22 56. Writing byte
// by byte keeps this true on any host.
void PutU16(std::string& s, uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}
void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}

// A RIFF WAVE file; `frames` frames of a ramp in the given format.
std::string MakeWav(int channels, int bits, int rate, int frames, uint16_t format = 1) {
  std::string data;
  // One sample per channel per frame, alternating between the two extremes, so the loader's
  // scaling can be checked at both ends of the range.
  for (int i = 0; i < frames * channels; ++i) {
    // 8-bit WAV samples are unsigned with 128 as the middle, so 0 is full negative and 255 full
    // positive. Any other size is written as 16-bit samples; for 24 and 32 bits only the header
    // carries the requested size.
    if (bits == 8) data += char(i % 2 ? 255 : 0);
    else PutU16(data, uint16_t(i % 2 ? 0x7FFF : 0x8000));
  }
  std::string fmt;
  PutU16(fmt, format);
  PutU16(fmt, uint16_t(channels));
  PutU32(fmt, uint32_t(rate));
  // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
  PutU32(fmt, uint32_t(rate * channels * bits / 8));
  PutU16(fmt, uint16_t(channels * bits / 8));
  PutU16(fmt, uint16_t(bits));
  std::string body = "WAVE";
  body += "LIST";  // an unknown chunk before fmt, odd-sized to exercise padding
  PutU32(body, 3);
  // Chunks start on even offsets, so the 3 bytes need a padding byte that the size field does not
  // count. A loader that skips exactly 3 would miss the fmt chunk.
  body += std::string("abc") + '\0';
  body += "fmt ";
  PutU32(body, uint32_t(fmt.size()));
  body += fmt;
  body += "data";
  PutU32(body, uint32_t(data.size()));
  body += data;
  std::string file = "RIFF";
  // The RIFF size counts what follows the field itself, starting with "WAVE", so it is the body's
  // size and not the file's.
  PutU32(file, uint32_t(body.size()));
  return file + body;
}

class TempDir {
 public:
  // The process id keeps test processes running side by side apart. Within one process the name is
  // the same each time, so two living TempDirs would share a folder and the first to end would
  // delete it.
  TempDir() : path_(fs::temp_directory_path() / ("hideout_audio_" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const fs::path p = path_ / name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. Binary mode keeps the bytes from being translated.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

 private:
  fs::path path_;
};

// Mono, with every sample at the same value: the tests using it care about its length, not its
// sound. 0.5 s at the default rate is 11025 samples.
AudioClipPtr ToneClip(float seconds, int rate = 22050) {
  return std::make_shared<AudioClip>("tone", std::vector<int16_t>(size_t(seconds * rate), 1000), 1, rate);
}

// Runs the clock for `seconds` in frame steps.
void Advance(IAudio& audio, float seconds) {
  // Rounded, not truncated: a quotient falling just under a whole number would lose a frame, and
  // the tests check ends to the frame. 1.75 s is 105 frames.
  const int frames = int(std::lround(seconds / FRAME));
  for (int i = 0; i < frames; ++i) audio.Update(FRAME);
}

}  // namespace

// ---------- clips ----------

struct WavCase {
  const char* name;
  int channels, bits, rate, frames;
  float length;
};

TEST(AudioClipLoading, ReadsPcmWavInEveryFormat) {
  // The length is frames over rate, whatever the channel count: 44100 stereo frames are 88200
  // samples but still 1 second at 44100 Hz.
  const WavCase cases[] = {
      {"mono16.wav", 1, 16, 22050, 11025, 0.5f},
      {"stereo16.wav", 2, 16, 44100, 44100, 1.0f},
      {"mono8.wav", 1, 8, 8000, 2000, 0.25f},
      {"stereo8.wav", 2, 8, 11025, 22050, 2.0f},
  };
  TempDir dir;
  auto audio = CreateSilentAudio();
  for (const WavCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write(c.name, MakeWav(c.channels, c.bits, c.rate, c.frames));
    AudioClipPtr clip = audio->LoadClip(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), c.name);
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->SampleRate(), c.rate);
    EXPECT_NEAR(clip->Length(), c.length, 1e-6);
    // Samples alternate full negative / full positive in both sample sizes.
    ASSERT_GE(clip->Samples().size(), 2u);
    EXPECT_EQ(clip->Samples()[0], -32768);
    // The largest 8-bit sample scales to (255 - 128) * 256 = 32512, while a 16-bit file reaches
    // 32767; the lower bound admits both.
    EXPECT_GE(clip->Samples()[1], 32512);
  }
}

TEST(AudioClipLoading, SamePathGivesSameClipWhileHeld) {
  TempDir dir;
  auto audio = CreateSilentAudio();
  const std::string path = dir.Write("a.wav", MakeWav(1, 16, 22050, 100));
  AudioClipPtr first = audio->LoadClip(path);
  // The first clip is still held here, which is the condition for getting the same one back.
  AudioClipPtr second = audio->LoadClip(path);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Id(), second->Id());
}

TEST(AudioClipLoading, MissingOrMalformedFileAnswersNullWithOneLine) {
  TempDir dir;
  // The RIFF header takes bytes 0 to 11 and the LIST chunk 12 to 23, so 30 bytes end two bytes
  // into the size field of fmt.
  std::string truncated = MakeWav(1, 16, 22050, 100).substr(0, 30);  // cut inside fmt
  // The cases cover missing content, a foreign format, a header without chunks, sample formats and
  // channel counts the loader refuses, and a broken Ogg stream. The explicit length of 12 is
  // needed because the literal holds zero bytes, at which the string would otherwise end.
  const std::pair<const char*, std::string> cases[] = {
      {"empty.wav", ""},
      {"text.wav", "this is not a sound"},
      {"noformat.wav", std::string("RIFF\x04\0\0\0WAVE", 12)},
      {"truncated.wav", truncated},
      {"float.wav", MakeWav(1, 32, 22050, 100, 3)},
      {"bits24.wav", MakeWav(1, 24, 22050, 100)},
      {"surround.wav", MakeWav(6, 16, 22050, 100)},
      {"bad.ogg", std::string("OggS") + std::string(200, '\x11')},
  };
  auto audio = CreateSilentAudio();
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const std::string path = dir.Write(name, bytes);
    // A new capture for each file, so the count of one line belongs to this file alone.
    LogCapture log;
    EXPECT_EQ(audio->LoadClip(path), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    // rfind with position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(log.lines[0].rfind("[Audio] ", 0), 0u);
    EXPECT_NE(log.lines[0].find(name), std::string::npos);
    // Reported once: asking again stays quiet.
    EXPECT_EQ(audio->LoadClip(path), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
  }
  LogCapture log;
  EXPECT_EQ(audio->LoadClip("Audio/no_such_clip.wav"), nullptr);
  EXPECT_EQ(audio->LoadClip((fs::temp_directory_path() / "no_such_clip.wav").string()), nullptr);
  ASSERT_EQ(log.lines.size(), 2u);
  for (const std::string& line : log.lines) EXPECT_NE(line.find("not found"), std::string::npos) << line;
}

// Every generated sound loads through the resources folder; music loops are 8-16 s.
TEST(AudioClipLoading, GeneratedSoundsLoad) {
  Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
  auto audio = CreateSilentAudio();
  int count = 0;
  for (const char* folder : {"Sfx", "Music"}) {
    const fs::path dir = fs::path(HIDEOUT_RESOURCES_DIR) / "Audio" / folder;
    // Stops here when the folder is missing, because directory_iterator would throw.
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().extension() != ".wav") continue;
      const std::string path = std::string("Audio/") + folder + "/" + entry.path().filename().string();
      SCOPED_TRACE(path);
      AudioClipPtr clip = audio->LoadClip(path);
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(clip->SampleRate(), 22050);
      EXPECT_EQ(clip->Channels(), 1);
      if (std::string(folder) == "Music") {
        EXPECT_GE(clip->Length(), 8.0f);
        EXPECT_LE(clip->Length(), 16.0f);
      } else {
        EXPECT_GT(clip->Length(), 0.02f);
        EXPECT_LT(clip->Length(), 4.0f);
      }
      ++count;
    }
  }
  // Guards against passing on nearly empty folders, where the loop would have little or nothing to
  // check.
  EXPECT_GE(count, 30);
}

// ---------- sources keep time, on the silent backend and on OpenAL's null device ----------

class AudioTiming : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (std::string(GetParam()) == "silent") {
      audio = CreateSilentAudio();
    } else {
      // Without the null driver the test would depend on the machine's real sound hardware.
      ASSERT_TRUE(NULL_DRIVER_CHOSEN);
      audio = CreateOpenAlAudio();
      ASSERT_FALSE(audio->IsSilent()) << "the OpenAL null device should open";
    }
    source = audio->CreateSource();
  }
  std::unique_ptr<IAudio> audio;
  // Declared after the service, so it is destroyed before it.
  std::unique_ptr<AudioSource> source;
};

TEST_P(AudioTiming, OneShotEndsAfterItsLengthOverPitch) {
  const struct {
    float length, pitch, endsAfter;
  } cases[] = {{0.5f, 1.0f, 0.5f}, {0.5f, 2.0f, 0.25f}, {1.0f, 0.5f, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch));
    source->SetClip(ToneClip(c.length));
    source->SetPitch(c.pitch);
    source->Play();
    // Stops two frames short of the end. At pitch 2 the 0.5 s clip lasts 15 frames; after 13 the
    // position is 0.5 - 2/60 * 2 = 0.433, since Time counts seconds of the clip and not of the
    // clock.
    Advance(*audio, c.endsAfter - 2 * FRAME);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), c.length - 2 * FRAME * c.pitch, 1e-3);
    Advance(*audio, 2 * FRAME);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->OutputGain(), 0.0f);
  }
}

TEST_P(AudioTiming, LoopKeepsPlayingAndWraps) {
  source->SetClip(ToneClip(0.5f));
  source->SetLoop(true);
  source->Play();
  // Three full laps of 0.5 s and half of a fourth, hence the position of 0.25.
  Advance(*audio, 1.75f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.25f, 1e-3);
  // Turning the loop off midway lets the current lap finish: the remaining 0.25 s play, then the
  // source stops.
  source->SetLoop(false);
  Advance(*audio, 0.25f);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_P(AudioTiming, PauseHoldsTheClock) {
  source->SetClip(ToneClip(0.5f));
  source->Play();
  Advance(*audio, 0.2f);
  source->Pause();
  Advance(*audio, 5.0f);
  EXPECT_TRUE(source->IsPaused());
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.2f, 1e-3);
  source->UnPause();
  // 0.2 s before the pause and 0.25 s after make 0.45 s of the 0.5 s clip; the last 0.05 s end it.
  // The 5 s spent paused count for nothing.
  Advance(*audio, 0.25f);
  EXPECT_TRUE(source->IsPlaying());
  Advance(*audio, 0.05f);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_P(AudioTiming, PlayRestartsAndStopRewinds) {
  source->SetClip(ToneClip(0.5f));
  source->Play();
  Advance(*audio, 0.3f);
  source->Play();
  EXPECT_EQ(source->Time(), 0.0f);
  Advance(*audio, 0.3f);
  EXPECT_TRUE(source->IsPlaying());  // 0.6 s since the first start, 0.3 s since the restart
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0.0f);
  // Play without a clip leaves the source stopped.
  source->SetClip(nullptr);
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
}

// The parameter doubles as the test's name suffix, so it may hold only letters, digits and
// underscores. SetUp treats any value other than "silent" as OpenAL.
INSTANTIATE_TEST_SUITE_P(Backends, AudioTiming, ::testing::Values("silent", "openal_null"),
                         [](const auto& info) { return std::string(info.param); });

// ---------- mixer ----------

TEST(AudioMixer, GroupsFormMasterMusicSfx) {
  auto audio = CreateSilentAudio();
  EXPECT_EQ(audio->MixerGroups(), (std::vector<std::string>{"Master", "Music", "SFX"}));
  EXPECT_EQ(audio->MixerGroupParent("Music"), "Master");
  EXPECT_EQ(audio->MixerGroupParent("SFX"), "Master");
  EXPECT_EQ(audio->MixerGroupParent("Master"), "");
  EXPECT_EQ(audio->MixerParameter("MusicVolume"), 0.0f);
  EXPECT_FALSE(audio->SetMixerParameter("NoSuchVolume", -3.0f));
  EXPECT_FALSE(audio->MixerParameter("NoSuchVolume").has_value());
  EXPECT_EQ(audio->MixerGroupGain("NoSuchGroup"), 0.0f);
}

TEST(AudioMixer, GainIsTheProductOfTheChain) {
  // Volumes are in decibels and a gain is 10^(dB / 20): -6.0206 halves and -20 gives 0.1. In the
  // third case Music is 0.5 * 0.1 = 0.05.
  const struct {
    float master, sfx, music;
    float sfxGain, musicGain;
  } cases[] = {
      {0, 0, 0, 1.0f, 1.0f},
      {-6.0206f, 0, 0, 0.5f, 0.5f},
      {-6.0206f, -6.0206f, -20, 0.25f, 0.05f},
      {0, -80, 0, 0.0f, 1.0f},     // -80 dB is silent
      {-80, 0, 0, 0.0f, 0.0f},     // a silent master silences its children
      {0, -120, -60, 0.0f, 0.001f},
      {0, 40, 0, 10.0f, 1.0f},     // clamped at +20 dB
  };
  auto audio = CreateSilentAudio();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.master) + " / " + std::to_string(c.sfx));
    // The service is shared by the cases, so each sets all three parameters and inherits nothing
    // from the one before.
    audio->SetMixerParameter("MasterVolume", c.master);
    audio->SetMixerParameter("SfxVolume", c.sfx);
    audio->SetMixerParameter("MusicVolume", c.music);
    EXPECT_EQ(audio->MixerParameter("SfxVolume"), c.sfx);  // the value set, not clamped
    EXPECT_NEAR(audio->MixerGroupGain("SFX"), c.sfxGain, 1e-4);
    EXPECT_NEAR(audio->MixerGroupGain("Music"), c.musicGain, 1e-4);
  }
}

TEST(AudioMixer, SourceGainFollowsVolumeGroupAndDistance) {
  auto audio = CreateSilentAudio();
  auto source = audio->CreateSource();
  EXPECT_EQ(source->MixerGroup(), "Master");
  EXPECT_FALSE(source->SetMixerGroup("Nope"));
  EXPECT_EQ(source->MixerGroup(), "Master");
  ASSERT_TRUE(source->SetMixerGroup("SFX"));
  source->SetClip(ToneClip(1.0f));
  source->SetVolume(0.5f);
  EXPECT_EQ(source->OutputGain(), 0.0f);  // not playing
  source->Play();
  audio->SetMixerParameter("SfxVolume", -6.0206f);
  // Volume 0.5 times the group's 0.5. The group then returns to 0 dB, so the gains below come from
  // volume and distance alone.
  EXPECT_NEAR(source->OutputGain(), 0.25f, 1e-4);
  audio->SetMixerParameter("SfxVolume", 0.0f);

  // 3D: listener at the origin, source 15 m away on a 1..29 m range.
  audio->SetListener({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  source->SetPosition({0, 0, 15});
  source->SetDistances(1, 29);
  source->SetRolloff(AudioRolloff::Linear);
  EXPECT_NEAR(source->OutputGain(), 0.5f, 1e-4);  // still 2D: position has no effect
  source->SetSpatialBlend(1);
  // Linear fade is (29 - 15) / (29 - 1) = 0.5, times the volume of 0.5.
  EXPECT_NEAR(source->OutputGain(), 0.25f, 1e-4);
  source->SetSpatialBlend(0.5f);
  // Half blend takes the middle between no fade (1) and the full fade (0.5): 0.75 * 0.5 = 0.375.
  EXPECT_NEAR(source->OutputGain(), 0.375f, 1e-4);
  source->SetSpatialBlend(1);
  source->SetPosition({0, 0, 40});
  EXPECT_EQ(source->OutputGain(), 0.0f);  // past the maximum distance
  source->SetRolloff(AudioRolloff::Logarithmic);
  source->SetPosition({0, 0, 2});
  EXPECT_NEAR(source->OutputGain(), 0.25f, 1e-4);  // min / distance = 1 / 2
  // Spread: panned toward its position below 180 degrees, from all round from there on; the
  // distance fade is the same either way.
  EXPECT_TRUE(source->Panned());
  source->SetSpread(360);
  EXPECT_FALSE(source->Panned());
  EXPECT_NEAR(source->OutputGain(), 0.25f, 1e-4);
  source->SetSpread(-5);
  // A negative spread is raised to 0.
  EXPECT_EQ(source->Spread(), 0.0f);
  source->SetSpatialBlend(0.2f);
  EXPECT_FALSE(source->Panned()) << "a mostly 2D sound is never panned";
  source->SetSpatialBlend(1);
  source->Pause();
  EXPECT_EQ(source->OutputGain(), 0.0f);
}

// ---------- device fallback ----------

TEST(AudioDevice, UnopenableDeviceFallsBackToSilentWithOneLine) {
  LogCapture log;
  auto audio = CreateOpenAlAudio("hideout-no-such-device");
  ASSERT_NE(audio, nullptr);
  // A failed open still yields a usable service, so callers need no null check.
  EXPECT_TRUE(audio->IsSilent());
  EXPECT_EQ(audio->DeviceName(), "");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].rfind("[Audio] ", 0), 0u);
  // It still keeps time.
  auto source = audio->CreateSource();
  source->SetClip(ToneClip(0.1f));
  source->Play();
  Advance(*audio, 0.1f);
  EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioDevice, SourceOutlivingTheServiceIsHarmless) {
  auto audio = CreateOpenAlAudio();
  ASSERT_FALSE(audio->IsSilent());
  auto source = audio->CreateSource();
  source->SetClip(ToneClip(0.5f));
  source->Play();
  // Locals are destroyed in reverse order, so the source would normally go first; the explicit
  // reset makes it outlive its service.
  audio.reset();
  source->Stop();
  source->Play();
  EXPECT_TRUE(source->IsPlaying());  // nothing advances it any more
  // Destroyed explicitly so that its destructor, too, runs with the service gone.
  source.reset();
}

TEST(AudioDevice, ADeviceBufferTakesTheSamplesAndTheClipKeepsItsLength) {
  auto audio = CreateOpenAlAudio();
  ASSERT_FALSE(audio->IsSilent());
  AudioClipPtr clip = ToneClip(0.5f);
  // Read before Play, which empties the sample list; afterwards the length can no longer be
  // counted from the samples.
  const int64_t frames = clip->Frames();
  ASSERT_FALSE(clip->Samples().empty());
  auto first = audio->CreateSource(), second = audio->CreateSource();
  first->SetClip(clip);
  first->Play();
  EXPECT_TRUE(clip->Samples().empty()) << "the device's buffer holds the only copy";
  EXPECT_EQ(clip->Frames(), frames);
  // The samples are already gone, so this source can play only from the buffer made for the first.
  second->SetClip(clip);
  second->Play();  // the same buffer
  Advance(*audio, 0.5f - 2 * FRAME);
  EXPECT_TRUE(first->IsPlaying() && second->IsPlaying());
  Advance(*audio, 2 * FRAME);
  EXPECT_FALSE(first->IsPlaying() || second->IsPlaying());
}
