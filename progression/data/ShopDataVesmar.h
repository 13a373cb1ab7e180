#pragma once
// One item the player can own: a hat, a skin or a weapon. Its ID and type name form its
// preference keys; what the player did with it lives in the store, not here.
#include <cstdint>
#include <string>

#include "match/vocabulary/Vocabulary.h"
#include "platform/image.h"
#include "progression/data/DataAsset.h"

class ShopDataVesmar : public DataAsset {
 public:
  std::string ID;                                       // unique within its inventory type
  InventoryTypeVesmar Type = InventoryTypeVesmar::Hat;  // slot; spelled "Hat"/"Skin"/"Weapon" in keys
  UnlockTypeVesmar UnlockType = UnlockTypeVesmar::Unlock;  // bought, won on the spin, or a daily reward
  int32_t Price = 0;                                    // coins
  int32_t NumWatch = 0;                                 // rewarded videos that unlock it instead
  ImagePtr Avatar;                                      // icon in shops, wheel, rewards, strips

  // The store's IsUnLockSkin(this).
  bool IsUnlocked() const;
  // The store's selected ID of this type equals ID.
  bool IsSelected() const;
  // The store's NumWatchSkin(this).
  int32_t NumWatched() const;
};
