#pragma once
// The game's own content (resources/), an in-memory preference store, a manual wall clock, the
// store loaded as the main scene authors it and the screen controller: screens are opened by
// name and driven through their buttons. Restart() is a new run of the game on the same store.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/ui_rect.h"
#include "progression/data/DataAssets.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/rewards/RewardedVideoVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"

namespace rewards_test {

inline std::chrono::system_clock::time_point LocalTime(int y, int mo, int d, int h = 12, int mi = 0) {
  return DateTime::FromLocal(y, mo, d, h, mi).ToTimePoint();
}

class RewardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    DataAssets::Clear();
    Time::Reset();
    UiScreen::Reset();
    Random::InitState(7);
    previousRoot = Resources::Root();
    Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
    Resources::ClearCache();
    SetPreferences(nullptr);
    auto clock = std::make_unique<ManualWallClock>(LocalTime(2026, 3, 10, 9));
    clock_ = clock.get();
    SetWallClock(std::move(clock));
    Log::SetSink([this](LogLevel level, const std::string& line) {
      if (level != LogLevel::Info) warnings.push_back(line);
    });
  }
  void TearDown() override {
    RewardedVideoVesmar::SetGateway(nullptr);
    Log::SetSink(nullptr);
    ResetWorld();
    DataAssets::Clear();
    UiScreen::Reset();
    SetWallClock(nullptr);
    SetPreferences(nullptr);
    Resources::SetRoot(previousRoot);
    Resources::ClearCache();
  }

  // One run of the game: the store (as the main scene authors it) loads, then the screens.
  void Start() {
    GameObject* go = GetWorld().CreateObject("DataManager");
    go->SetActive(false);
    store = go->AddComponent<DataManagerVesmar>();
    store->defaultCoin = 200;
    store->authoredPaths.defaultSkin = "Data/ListSkinData#Casual";
    store->authoredPaths.defaultHat = "Data/ListHatData#Cap";
    store->authoredPaths.defaultWeapon = "Data/ListWeaponModelData#Pistol";
    store->authoredPaths.listBoosterData = "Data/ListBoosterData";
    store->authoredPaths.dailyRewardDatas = "Data/DailyRewardData";
    store->shopDatasResourcesName = {"ListSkinData", "ListHatData"};
    store->listGhostModelDataResourcesName = {"Human"};
    store->nextBotGhostModelDataResourcesNames = {"Brute"};
    go->SetActive(true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!store->IsDataLoaded && std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(store->IsDataLoaded);
    gui = GetWorld().CreateObject("GUIController")->AddComponent<GUIController>();
    Frames(1);
  }
  // The game quits and starts again `later` on (the preference store is kept).
  void Restart(std::chrono::system_clock::duration later) {
    ResetWorld();
    DataAssets::Clear();
    clock_->Advance(later);
    Start();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) GetWorld().Step(1.0f / 60);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

  template <class T> T* Open(const char* name, const GUIParams& params = {}) {
    gui->ShowGUI(name, params);
    Frames(30);  // the first frame of its widgets and the slide in
    return gui->GetGUI<T>(name);
  }
  Transform* Find(const char* screen, const std::string& path) {
    BaseGUI* s = gui->GetGUI(screen);
    Transform* t = s ? s->transform->Find(path) : nullptr;
    EXPECT_NE(t, nullptr) << screen << "/" << path;
    return t;
  }
  Button* ButtonAt(const char* screen, const std::string& path) {
    Transform* t = Find(screen, path);
    return t ? t->gameObject->GetComponent<Button>() : nullptr;
  }
  // A player's click: nothing happens on a hidden or disabled button.
  void Press(const char* screen, const std::string& path) {
    if (Button* b = ButtonAt(screen, path)) b->Press();
    Frames(1);
  }
  bool Shown(const char* screen, const std::string& path) {
    Transform* t = Find(screen, path);
    return t && t->gameObject->ActiveInHierarchy();
  }
  bool IsOpen(const char* screen) {
    BaseGUI* s = gui->GetGUI(screen);
    return s && s->isOpenning;
  }
  DailyQuestDataVesmar* Quest(const std::string& id) {
    for (auto* q : store->DailyQuestDatas()->Datas)
      if (q && q->ID == id) return q;
    ADD_FAILURE() << "no quest " << id;
    return nullptr;
  }
  // Rewarded videos answer `watched` (a fake ad network).
  void VideosAnswer(bool watched) {
    RewardedVideoVesmar::SetGateway([this, watched](const std::string& placement, std::function<void(bool)> done) {
      videos.push_back(placement);
      done(watched);
    });
  }

  DataManagerVesmar* store = nullptr;
  GUIController* gui = nullptr;
  ManualWallClock* clock_ = nullptr;
  std::vector<std::string> warnings, videos;
  std::string previousRoot;
};

}  // namespace rewards_test
