#pragma once
// The list assets: each holds one list of records, in the order the game shows or numbers them.
#include <vector>

#include "match/vocabulary/Vocabulary.h"
#include "progression/data/BoosterDataVesmar.h"
#include "progression/data/DailyQuestDataVesmar.h"
#include "progression/data/DataAsset.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/data/MissionDataVesmar.h"
#include "progression/data/ShopDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"

class ListMapDataVesmar : public DataAsset {
 public:
  std::vector<MapDataVesmar*> Datas;  // home-screen order; position 1 is the background map
};

class ListWeaponDataVesmar : public DataAsset {
 public:
  std::vector<WeaponDataVesmar*> listWeapon;  // position = weapon id
};

class ListBoosterDataVesmar : public DataAsset {
 public:
  std::vector<BoosterDataVesmar*> listBooster;  // position = booster id
};

class ListMissionDataVesmar : public DataAsset {
 public:
  std::vector<MissionDataVesmar*> Datas;
};

class ListDailyQuestDataVesmar : public DataAsset {
 public:
  std::vector<DailyQuestDataVesmar*> Datas;  // display order
};

class ListShopDataVesmar : public DataAsset {
 public:
  InventoryTypeVesmar Type = InventoryTypeVesmar::Hat;
  std::vector<ShopDataVesmar*> datas;  // shop order
};
