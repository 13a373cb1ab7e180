#pragma once
// A fresh world with a scratch resources folder holding a small catalogue, an in-memory
// preference store, a manual wall clock and the analytics queue cleared. Components are built
// on an inactive object so their authored fields can be set before they wake.
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "progression/data/DataAssets.h"
#include "progression/store/DataManagerVesmar.h"
#include "services/AnalyticsEvent.h"
#include "services/LogEventManager.h"
#include "services/RemoteConfigManager.h"

namespace progression_test {

inline std::chrono::system_clock::time_point LocalTime(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
  return DateTime::FromLocal(y, mo, d, h, mi, s).ToTimePoint();
}

// A small catalogue: two maps (one open), three seekers, skin and hat lists, four weapons
// (one special, one for bots), quests, objectives and names.
inline const char* kMaps = R"({"type": "ListMapDataVesmar", "Datas": [
  {"ID": "Alpha", "SceneId": 1, "DefaultUnlock": true, "NumOfAlly": 2, "NumOfEnemy": 1,
   "Missions": [{"TypeMission": 0, "TypeCount": 0, "NumNeed": 3}, {"TypeMission": 1, "TypeCount": 1, "NumNeed": 60}]},
  {"ID": "Beta", "SceneId": 2, "CoinUnlockPrice": 2, "NumOfAlly": 3, "NumOfEnemy": 2,
   "Missions": [{"TypeMission": 2, "TypeCount": 0, "NumNeed": 5}]}]})";

class ProgressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    DataAssets::Clear();
    AnalyticsService::Clear();
    SetPreferences(nullptr);
    auto clock = std::make_unique<ManualWallClock>(LocalTime(2026, 3, 10));
    clock_ = clock.get();
    SetWallClock(std::move(clock));
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';  // a parameterised test's name
    dir = std::filesystem::temp_directory_path() / ("hideout-progression-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Resources::SetRoot(dir.string());
    WriteCatalogue();
  }
  void TearDown() override {
    ResetWorld();
    DataAssets::Clear();
    SetWallClock(nullptr);
    SetPreferences(nullptr);
    std::filesystem::remove_all(dir);
  }

  void Write(const std::string& path, const std::string& text) {
    auto p = dir / path;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    Resources::ClearCache();
  }

  void WriteCatalogue() {
    Write("Data/ListMapData.json", kMaps);
    for (const char* n : {"One", "Two", "Three"})
      Write(std::string("Data/CharacterData/NBGhost/") + n + ".json",
            std::string(R"({"type": "CharacterDataVesmar", "DisplayName": ")") + n + R"(", "HP": 100})");
    Write("Data/CharacterData/Ghost/Human.json", R"({"type": "CharacterDataVesmar", "DisplayName": "Hider", "IsHuman": true})");
    Write("Data/CharacterData/Gallery.json", R"({"type": "CharacterDataVesmar", "DisplayName": "Gallery", "HP": 250, "Size": 1.5})");
    Write("Data/ListSkinData.json", R"({"type": "ListShopDataVesmar", "Type": 1, "datas": [
      {"ID": "S0"}, {"ID": "S1", "NumWatch": 3}, {"ID": "S2"}, {"ID": "S3"}, {"ID": "S4"}]})");
    Write("Data/ListHatData.json", R"({"type": "ListShopDataVesmar", "Type": 0, "datas": [{"ID": "H0"}, {"ID": "H1"}]})");
    Write("Data/ListWeaponModelData.json", R"({"type": "ListWeaponDataVesmar", "listWeapon": [
      {"ID": "W0", "BotCanUse": true}, {"ID": "W1", "CanBeRandom": true}, {"ID": "W2"}, {"ID": "W3", "IsSpecial": true}]})");
    Write("Data/ListDailyQuestData.json", R"({"type": "ListDailyQuestDataVesmar", "Datas": [
      {"ID": "Q0", "TotalProgress": 2, "completeOtherQuests": ["#All"]},
      {"ID": "All", "TotalProgress": 1}]})");
    Write("Data/ListMissionData.json", R"({"type": "ListMissionDataVesmar", "Datas": [
      {"name": "First", "MissionType": 0}, {"name": "Second", "MissionType": 1}]})");
    Write("Data/BotNameData.json", R"({"type": "BotNameDataVesmar", "BotName": ["a", "b", "c", "d", "e", "f"]})");
    Write("Data/ListBoosterData.json", R"({"type": "ListBoosterDataVesmar", "listBooster": [{"name": "Speed", "Type": 0}]})");
    Write("Data/DailyRewardData.json", R"({"type": "DailyRewardDatasVesmar", "Datas": [
      {"Type": 1, "value": 10}, {"Type": 1, "value": 20}, {"Type": 0, "ShopReward": "Data/ListSkinData#S2"}]})");
  }

  // A store with the scratch catalogue's authored fields; not started until Frames() runs.
  DataManagerVesmar* MakeStore(int defaultCoin = 150) {
    GameObject* go = GetWorld().CreateObject("DataManager");
    go->SetActive(false);
    auto* store = go->AddComponent<DataManagerVesmar>();
    store->defaultCoin = defaultCoin;
    store->authoredPaths.defaultSkin = "Data/ListSkinData#S0";
    store->authoredPaths.defaultHat = "Data/ListHatData#H0";
    store->authoredPaths.defaultWeapon = "Data/ListWeaponModelData#W0";
    store->authoredPaths.listBoosterData = "Data/ListBoosterData";
    store->authoredPaths.dailyRewardDatas = "Data/DailyRewardData";
    store->authoredPaths.galleryCharacterData = "Data/CharacterData/Gallery";
    store->shopDatasResourcesName = {"ListSkinData", "ListHatData"};
    store->listGhostModelDataResourcesName = {"Human"};
    store->nextBotGhostModelDataResourcesNames = {"One", "Two", "Three"};
    go->SetActive(true);
    return store;
  }
  // The analytics manager whose held events the tests read.
  LogEventManager* MakeAnalytics() {
    GameObject* go = GetWorld().CreateObject("LogEventManager");
    return go->AddComponent<LogEventManager>();
  }
  // Steps until the store has loaded everything. Files are parsed on worker threads, so a frame
  // may find a load still running: the loop also gives them wall time (at most 5 s).
  void LoadAll(DataManagerVesmar* store) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!store->IsDataLoaded && std::chrono::steady_clock::now() < deadline) FrameAndPause();
    ASSERT_TRUE(store->IsDataLoaded);
  }
  void FrameAndPause() {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // A new process: the world is rebuilt, the preference store kept.
  void Restart() {
    ResetWorld();
    DataAssets::Clear();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) GetWorld().Step(1.0f / 60);
  }
  // Held events of that (sanitised) name.
  static int Held(const LogEventManager* events, const std::string& name, const std::string& itemId = "") {
    int n = 0;
    for (auto& e : events->HeldEvents())
      if (e.name == name && (itemId.empty() || (e.Find("item_id") && e.Find("item_id")->Text() == itemId))) ++n;
    return n;
  }

  ManualWallClock* clock_ = nullptr;
  std::filesystem::path dir;
};

}  // namespace progression_test
