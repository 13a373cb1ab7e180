// Every map scene of the build list loads with its map component wired to its points.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "match/map/ItemsSpawnVesmar.h"
#include "match/map/MapVesmar.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"

namespace {
class MapScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    Log::SetEnabled(false);
    Log::SetSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
  }
  void TearDown() override {
    Log::SetSink(nullptr);
    Log::SetEnabled(true);
    ResetWorld();
  }
  std::vector<std::string> errors;
};

MapVesmar* FindMap(int sceneIndex) {
  for (GameObject* root : GetWorld().RootObjects(sceneIndex))
    if (auto* map = root->GetComponentInChildren<MapVesmar>()) return map;
  return nullptr;
}

TEST_F(MapScenes, EveryMapLoadsWithItsPointsWired) {
  ASSERT_GE(SceneManager::SceneCount(), 2);
  for (int i = 1; i < SceneManager::SceneCount(); ++i) {
    SCOPED_TRACE(SceneManager::SceneFile(i));
    ASSERT_TRUE(SceneManager::LoadScene(i));
    MapVesmar* map = FindMap(i);
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->startMapCam, nullptr);
    for (const auto* list : {&map->hiderAvailablePositions, &map->seekerAvailablePositions, &map->missionSpawnPositions})
      for (Transform* t : *list) EXPECT_NE(t, nullptr);
    for (ItemsSpawnVesmar* p : map->itemAvailablePositions) {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->curItemType, ItemTypeVesmar::Booster);
    }
    for (ItemsSpawnVesmar* p : map->weaponAvailablePositions) {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->curItemType, ItemTypeVesmar::Weapon);
    }
    SceneManager::UnloadScene(i);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}
}  // namespace
