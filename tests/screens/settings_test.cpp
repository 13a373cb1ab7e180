// The settings screen's switches and slider on their template, the stored settings read back
// (bad stored values as defaults), the rating prompt's stars with a stub desktop opener on PATH,
// and the store helpers' link checks.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/audio/AudioManager.h"
#include "screens/framework/GUIController.h"
#include "screens/settings/RateGUIVesmar.h"
#include "screens/settings/SettingButtonVesmar.h"
#include "screens/settings/SettingGUIVesmar.h"
#include "services/StaticClass.h"

namespace {

// Each test runs on a freshly reset world with preferences kept in memory, and with an audio
// manager, the data store and a GUI controller created in that order. Tests show a screen through
// the controller, find its buttons by their path in the template, press them and step frames, then
// read the result from the preferences, the mixer or the screen's own fields. Tests that open
// links also call InstallStubOpener and read back what it was given with OpenerArgs. The resource
// root, preferences, log sink, time scale, window and PATH outlive a fixture, so TearDown puts
// them back.
class SettingsScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    Time::Reset();
    previousRoot = Resources::Root();
    Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
    Resources::ClearCache();
    // Set before the components below exist, so whatever they read or write goes to this store and
    // not to a player's saved settings.
    SetPreferences(CreateMemoryPreferences());
    Log::SetSink([this](LogLevel, const std::string& line) { logs.push_back(line); });
    audio = GetWorld().CreateObject("Audio")->AddComponent<AudioManager>();
    GetWorld().CreateObject("Store")->AddComponent<DataManagerVesmar>();  // vibration and sensitivity
    screens = GetWorld().CreateObject("GUIController")->AddComponent<GUIController>();
    // One step, so that the new components have had a frame before the test body uses them.
    Frames(1);
  }
  void TearDown() override {
    // The sink writes into this fixture's logs, so it has to go before the fixture does.
    Log::SetSink(nullptr);
    Time::SetTimeScale(1);
    // Application was given a plain pointer to the window owned here; it is cleared before that
    // window is destroyed.
    Application::SetWindow(nullptr);
    ResetWorld();
    UiScreen::Reset();
    SetPreferences(nullptr);
    Resources::SetRoot(previousRoot);
    Resources::ClearCache();
    // stubDir is filled in by InstallStubOpener alone, so a test that did not call it leaves PATH
    // as it is.
    if (!stubDir.empty()) {
      setenv("PATH", oldPath.c_str(), 1);
      std::filesystem::remove_all(stubDir);
    }
  }
  // Game time, not real time: 30 frames are half a second to the screens.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) GetWorld().Step(1.0f / 60);
  }
  Button* ButtonAt(BaseGUI* gui, const std::string& path) {
    Transform* t = gui->transform->Find(path);
    return t ? t->gameObject->GetComponent<Button>() : nullptr;
  }
  // An unknown parameter reads as 99, which fails both the checks near 0 and the check below -100,
  // so a misspelt name cannot pass as a level.
  float Mixer(const char* parameter) { return Audio().MixerParameter(parameter).value_or(99.0f); }
  // An xdg-open on PATH that writes its arguments, one a line, to `args`.
  void InstallStubOpener() {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/hideout-opener-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    stubDir = pattern;
    args = stubDir / "args";
    const std::filesystem::path opener = stubDir / "xdg-open";
    // The arguments go to args.tmp, which is then renamed to args: a reader polling for args finds
    // either no file or a complete one. Streaming a path puts it in double quotes, which the shell
    // takes as one word.
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << (stubDir / "args.tmp")
                          << " && mv " << (stubDir / "args.tmp") << ' ' << args << '\n';
    // A file made by ofstream is not executable, and the search along PATH needs it to be.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The stub's directory goes first, so it is found before a real xdg-open.
    setenv("PATH", (stubDir.string() + ":" + oldPath).c_str(), 1);
    window = CreateHeadlessWindow();
    Application::SetWindow(window.get());
  }
  // What the stub opener was called with; empty when it was not called within `seconds`.
  std::string OpenerArgs(double seconds) {
    // The opener is a process of its own, so this waits in real time, looking every 10 ms. It
    // returns as soon as the file exists: a long limit costs time just on failure, while a check
    // that nothing was called waits for the whole limit.
    for (auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
         std::chrono::steady_clock::now() < end;) {
      if (std::filesystem::exists(args)) {
        std::ifstream in(args);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
  }

  AudioManager* audio = nullptr;
  GUIController* screens = nullptr;
  std::string previousRoot;
  std::vector<std::string> logs;
  std::filesystem::path stubDir, args;
  std::string oldPath;
  std::unique_ptr<IWindow> window;
};

TEST_F(SettingsScreens, SwitchesFlipTheStoredSettingAndTheMixerAtOnce) {
  // Parameter 0 opens the screen as plain settings; the next test passes 1 and gets a pause.
  screens->ShowGUI(GUINamesVesmar::Setting, {GUIParam(0)});
  auto* setting = screens->GetGUI<SettingGUIVesmar>(GUINamesVesmar::Setting);
  ASSERT_NE(setting, nullptr);
  Frames(2);
  EXPECT_EQ(setting->settingText->text, "SETTING");
  EXPECT_FALSE(setting->pauseGroup->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 1.0f) << "settings from home do not pause";
  struct Case {
    const char* row;
    const char* key;
    const char* parameter;  // null: no mixer level
    const char* label;
  };
  const std::string base = "Content/Panel/Switches/";
  for (Case c : {Case{"Music", AudioManager::IS_MUSIC_ON_KEY, AUDIO_PARAM_MUSIC, "Music:"},
                 Case{"Sfx", AudioManager::IS_SFX_ON_KEY, AUDIO_PARAM_SFX, "Sound:"},
                 Case{"AllSound", AudioManager::IS_ALL_ON_KEY, AUDIO_PARAM_MASTER, "All sound:"},
                 Case{"Vibrate", "CAN_VIBRATE", nullptr, "Vibrate:"}}) {
    SCOPED_TRACE(c.row);
    // For Music the path is Content/Panel/Switches/Music/MusicSwitch.
    Button* toggle = ButtonAt(setting, base + c.row + "/" + c.row + "Switch");
    ASSERT_NE(toggle, nullptr);
    auto* label = setting->transform->Find(base + c.row + "/Label")->gameObject->GetComponent<Text>();
    auto* state = toggle->gameObject->transform->Find("Label")->gameObject->GetComponent<Text>();
    EXPECT_EQ(label->text, c.label);
    EXPECT_EQ(state->text, "On");
    toggle->Press();
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Preferences().GetInt(c.key, -1), 0);
    EXPECT_EQ(state->text, "OFF");
    if (c.parameter) {
      EXPECT_FLOAT_EQ(Mixer(c.parameter), AudioManager::OFF_DECIBELS);
    }
    toggle->Press();
    EXPECT_EQ(Preferences().GetInt(c.key, -1), 1);
    EXPECT_EQ(state->text, "On");
    if (c.parameter) {
      EXPECT_NEAR(Mixer(c.parameter), 0.0f, 0.01f) << "back to the stored volume";
    }
  }
}

TEST_F(SettingsScreens, PauseSilencesWithoutStoringAndClosingKeepsASwitchedOffChannelsVolume) {
  Preferences().SetInt(AudioManager::IS_MUSIC_ON_KEY, 0);
  Frames(1);
  screens->ShowGUI(GUINamesVesmar::Setting, {GUIParam(1)});
  auto* setting = screens->GetGUI<SettingGUIVesmar>(GUINamesVesmar::Setting);
  ASSERT_TRUE(setting && setting->IsPause());
  EXPECT_EQ(setting->settingText->text, "PAUSE");
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  // The pause shows in the mixer's level alone; the volume read through SFXVolume below is still
  // 1.
  EXPECT_LT(Mixer(AUDIO_PARAM_SFX), -100.0f);
  EXPECT_FALSE(setting->backButton->gameObject->ActiveSelf()) << "a pause is left by RESUME or HOME";
  EXPECT_FLOAT_EQ(audio->SFXVolume(), 1.0f) << "a game ended during a pause keeps its sound";
  ButtonAt(setting, "Content/Panel/PauseGroup/ReturnButton")->Press();
  Frames(30);
  EXPECT_FALSE(setting->isOpenning);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_NEAR(Mixer(AUDIO_PARAM_SFX), 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(Mixer(AUDIO_PARAM_MUSIC), AudioManager::OFF_DECIBELS) << "music stays off";
  // Music was stored as off at the start, so this flip turns it on.
  audio->TurnOnOffMusic();
  EXPECT_NEAR(Mixer(AUDIO_PARAM_MUSIC), 0.0f, 0.01f) << "switched on again it plays at its volume";
}

TEST_F(SettingsScreens, TheSliderIsStoredOnCloseAndShownOnTheNextOpening) {
  for (int opening = 0; opening < 2; ++opening) {
    screens->ShowGUI(GUINamesVesmar::Setting, {GUIParam(0)});
    auto* setting = screens->GetGUI<SettingGUIVesmar>(GUINamesVesmar::Setting);
    ASSERT_NE(setting, nullptr);
    setting->sensitivitySlider->SetValue(0.3f);
    setting->sensitivitySlider->SetValue(0.6f + 0.1f * opening);
    // The slider has moved but the screen is still open. In the first round the key is missing and
    // reads -1; in the second it still holds the first round's 0.6 although the slider stands at
    // 0.7.
    EXPECT_FLOAT_EQ(Preferences().GetFloat("SENSITIVITY", -1), opening == 0 ? -1.0f : 0.6f) << "stored on close";
    screens->HideGUI(GUINamesVesmar::Setting);
    Frames(30);
    EXPECT_FLOAT_EQ(Preferences().GetFloat("SENSITIVITY", -1), 0.6f + 0.1f * opening);
    screens->ShowGUI(GUINamesVesmar::Setting, {GUIParam(0)});
    EXPECT_FLOAT_EQ(setting->sensitivitySlider->Value(), 0.6f + 0.1f * opening);
    screens->HideGUI(GUINamesVesmar::Setting);
    Frames(30);
  }
}

TEST_F(SettingsScreens, BadStoredSettingsReadAsDefaultsWithOneLine) {
  Preferences().SetInt(AudioManager::IS_MUSIC_ON_KEY, 7);
  Preferences().SetFloat(AudioManager::SFX_VOLUME_KEY, 3.5f);
  logs.clear();
  // Read twice on purpose: a bad value may be reported once, not on each read.
  EXPECT_TRUE(audio->IsMusicOn());
  EXPECT_TRUE(audio->IsMusicOn());
  EXPECT_FLOAT_EQ(audio->SFXVolume(), 1.0f);
  int lines = 0;
  // Each line that names the key adds one.
  for (const std::string& l : logs) lines += l.find("IS_MUSIC_ON_KEY") != std::string::npos;
  EXPECT_EQ(lines, 1);
  Preferences().SetInt(AudioManager::IS_MUSIC_ON_KEY, 0);
  EXPECT_FALSE(audio->IsMusicOn()) << "a good value reads as stored";
}

TEST_F(SettingsScreens, FourOrFiveStarsOpenTheStorePageAndFewerOnlyClose) {
  InstallStubOpener();
  struct Case {
    int star;  // position from 0
    bool opens;
  };
  for (Case c : {Case{2, false}, Case{3, true}, Case{4, true}}) {
    SCOPED_TRACE(c.star + 1);
    // The file left by the case before would otherwise be read as a new call.
    std::filesystem::remove(args);
    Preferences().DeleteKey(StaticClass::RATE);
    screens->ShowGUI(GUINamesVesmar::Rate);
    auto* rate = screens->GetGUI<RateGUIVesmar>(GUINamesVesmar::Rate);
    ASSERT_NE(rate, nullptr);
    Frames(40);  // grown in
    ButtonAt(rate, "Content/Panel/Star" + std::to_string(c.star + 1))->Press();
    EXPECT_TRUE(rate->isWaitClose);
    // If this second press counted, the four and five star cases would end as one star and open
    // nothing.
    ButtonAt(rate, "Content/Panel/Star1")->Press();  // ignored while it closes
    Frames(70);
    EXPECT_FALSE(rate->isOpenning);
    EXPECT_EQ(OpenerArgs(c.opens ? 5 : 0.3), c.opens ? StaticClass::StorePageLink() + "\n" : "");
    if (c.opens) {
      EXPECT_TRUE(StaticClass::IsRated());
    }
  }
  EXPECT_EQ(StaticClass::StorePageLink().rfind("https://", 0), 0u) << "an authored http(s) address";
}

TEST_F(SettingsScreens, TheSecondRefusalInARunEndsThePrompts) {
  for (int refusal = 1; refusal <= 2; ++refusal) {
    screens->ShowGUI(GUINamesVesmar::Rate);
    auto* rate = screens->GetGUI<RateGUIVesmar>(GUINamesVesmar::Rate);
    Frames(40);
    ButtonAt(rate, "Content/Panel/RefuseButton")->Press();
    Frames(70);
    EXPECT_FALSE(rate->isOpenning);
    // The first refusal leaves the player unrated; the second sets the same flag that a high
    // rating sets.
    EXPECT_EQ(StaticClass::IsRated(), refusal == 2);
  }
}

TEST_F(SettingsScreens, OnlyPlainWebLinksAreOpenedOrStored) {
  InstallStubOpener();
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a.example/x y", "https://a.example/\x01",
                          "-e https://a.example"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(StaticClass::OpenLink(bad));
    EXPECT_FALSE(StaticClass::SetMoreGameLink(bad));
  }
  // The prefix comes on top of MAX_URL_LENGTH letters, so the link is 18 characters over the
  // limit.
  EXPECT_FALSE(StaticClass::SetMoreGameLink("https://a.example/" + std::string(MAX_URL_LENGTH, 'a')));
  EXPECT_EQ(StaticClass::MoreGameLink(), "");
  EXPECT_EQ(OpenerArgs(0.3), "") << "nothing was started";
  // A link with shell characters is still one argument of the opener.
  const std::string link = "https://games.example/more?a=1&b=$(id);x";
  ASSERT_TRUE(StaticClass::SetMoreGameLink(link));
  StaticClass::MoreGame();
  // The stub prints one argument a line, so a link cut at & or ; or with $(id) carried out would
  // not match.
  EXPECT_EQ(OpenerArgs(5), link + "\n");
}

TEST_F(SettingsScreens, ShareCopiesTheLinkAndSaysSo) {
  window = CreateHeadlessWindow();
  Application::SetWindow(window.get());
  screens->ShowGUI(GUINamesVesmar::Setting, {GUIParam(0)});
  auto* setting = screens->GetGUI<SettingGUIVesmar>(GUINamesVesmar::Setting);
  ButtonAt(setting, "Content/Panel/SettingGroup/ShareButton")->Press();
  EXPECT_NE(window->ClipboardText().find(StaticClass::StorePageLink()), std::string::npos);
  EXPECT_TRUE(setting->toastText->gameObject->ActiveSelf());
  EXPECT_EQ(setting->toastText->text, "Link copied to the clipboard");
  // A little over two seconds of game time.
  Frames(130);
  EXPECT_FALSE(setting->toastText->gameObject->ActiveSelf()) << "a short toast";
  EXPECT_EQ(MyAPIExtention::CheckCorrect("a\r\nb\r\n"), "a\nb\n");
}

}  // namespace
