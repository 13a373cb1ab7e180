#include "progression/data/ShopDataVesmar.h"

#include "platform/preferences.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/prefs/prefs_extension.h"

// The store owns the keys; without a store (tools, early reads) the stored values are read the
// same way so the answers agree.
bool ShopDataVesmar::IsUnlocked() const {
  if (auto* store = DataManagerVesmar::Ins()) return store->IsUnLockSkin(this);
  return PlayerPrefsExtension::GetBool(std::string("IS_UNLOCK_SKIN") + ToString(Type) + ID, false);
}

bool ShopDataVesmar::IsSelected() const {
  if (auto* store = DataManagerVesmar::Ins()) return store->SelectedEquipmentID(Type) == ID;
  return false;
}

int32_t ShopDataVesmar::NumWatched() const {
  if (auto* store = DataManagerVesmar::Ins()) return store->NumWatchSkin(this);
  return Preferences().GetInt(std::string("NUM_WATCH_SKIN") + ToString(Type) + ID, 0);
}
