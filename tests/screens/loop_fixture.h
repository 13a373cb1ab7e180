#pragma once
// The out-of-match screens on their real templates, over a progress store whose map list is a
// small authored fixture (no catalogue load): maps A (open, two missions), B (locked until two
// missions are complete) and C (open, new).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/preferences.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/ui_rect.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/ScreenAds.h"

class LoopScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    Time::Reset();
    previousRoot = Resources::Root();
    Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
    Resources::ClearCache();
    SetPreferences(CreateMemoryPreferences());
    gui = GetWorld().CreateObject("GUIController")->AddComponent<GUIController>();
    store = GetWorld().CreateObject("Store")->AddComponent<DataManagerVesmar>();
    store->SetEnabled(false);  // no catalogue load: the fixture's maps stand in
    store->defaultCoin = 200;
    a = AddMap("A", true, 0, false, {{MapMissionTypeVesmar::Kill, CountTypeVesmar::Once, 5},
                                     {MapMissionTypeVesmar::Survive, CountTypeVesmar::Multi, 60}});
    b = AddMap("B", false, 2, false, {{MapMissionTypeVesmar::Jump, CountTypeVesmar::Once, 3}});
    c = AddMap("C", true, 0, true, {});
    store->mapDatas = &maps;
    store->IsLoadedLevelData = store->IsDataLoaded = true;
    Step(2);
  }
  void TearDown() override {
    ScreenAds::SetStandIn({}, {});
    ResetWorld();
    Time::SetTimeScale(1);
    SetPreferences(nullptr);
    UiScreen::Reset();
    Resources::SetRoot(previousRoot);
    Resources::ClearCache();
  }

  MapDataVesmar* AddMap(const std::string& id, bool open, int price, bool isNew,
                        std::vector<MapMissionDataVesmar> missions) {
    auto map = std::make_unique<MapDataVesmar>();
    map->ID = id;
    map->DefaultUnlock = open;
    map->CoinUnlockPrice = price;
    map->IsNew = isNew;
    map->SceneId = 99;
    map->Missions = std::move(missions);
    maps.Datas.push_back(map.get());
    owned.push_back(std::move(map));
    return owned.back().get();
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) GetWorld().Step(1.0f / 60);
  }
  void Seconds(float s) { Step(static_cast<int>(s * 60 + 0.5f)); }

  bool IsOpen(const char* screen) {
    auto it = gui->listGuis.find(screen);
    return it != gui->listGuis.end() && it->second->isOpenning;
  }
  // The widget at a path below the screen's root.
  template <class T> T* Widget(const char* screen, const std::string& path) {
    BaseGUI* g = gui->GetGUI(screen);
    Transform* t = g ? g->transform->Find(path) : nullptr;
    return t ? t->gameObject->GetComponent<T>() : nullptr;
  }
  // Presses a button by its path, as a click would; false when it is not there to press.
  bool Press(const char* screen, const std::string& path) {
    Button* button = Widget<Button>(screen, path);
    if (!button || !button->IsActiveAndEnabled()) return false;
    button->Press();
    return true;
  }
  // Rewarded videos answer `watched`; interstitials close at once. Counts what was asked.
  void StandInAds(bool watched) {
    ScreenAds::SetStandIn(
        [this, watched](const std::string& placement, std::function<void(bool)> done) {
          videos.push_back(placement);
          done(watched);
        },
        [this](const std::string& placement, std::function<void()> closed) {
          interstitials.push_back(placement);
          closed();
        });
  }

  std::string previousRoot;
  GUIController* gui = nullptr;
  DataManagerVesmar* store = nullptr;
  ListMapDataVesmar maps;
  std::vector<std::unique_ptr<MapDataVesmar>> owned;
  MapDataVesmar *a = nullptr, *b = nullptr, *c = nullptr;
  std::vector<std::string> videos, interstitials;
};
