/*
 * Drives one map's button from the player's stored progress. Setup binds the map and the click
 * callback, then UpdateButton picks the locked or unlocked look. That refresh is not read-only,
 * since it unlocks the map in the store once enough missions are complete. The selection frame is
 * handled apart from the look: a click turns it on, UpdateButton turns it off and UpdateSelect
 * sets it either way.
 */
#include "screens/home/MapButtonControllerVesmar.h"

#include <string>

#include "platform/component_registry.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"

HIDEOUT_COMPONENT(MapButtonControllerVesmar) {
  using C = MapButtonControllerVesmar;
  type.Field("mapIcon", &C::mapIcon);
  type.Field("button", &C::button);
  type.Field("unlockGroup", &C::unlockGroup);
  type.Field("lockGroup", &C::lockGroup);
  type.Field("selectedGroup", &C::selectedGroup);
  type.Field("unlockPriceText", &C::unlockPriceText);
  type.Field("mapNameText", &C::mapNameText);
  type.Field("questIcons", &C::questIcons);
  type.Field("questSprites", &C::questSprites);
  type.Field("newIcon", &C::newIcon);
}

namespace {
void SetShown(GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
}  // namespace

std::string MapButtonControllerVesmar::UnlockText(int done, int need) {
  return "Completed\n" + std::to_string(done) + "/" + std::to_string(need) + " Quests";
}

// May be called again to show another map. A null map clears the name, while the picture and the
// lock groups stay as they were.
void MapButtonControllerVesmar::Setup(MapDataVesmar* map, std::function<void(MapButtonControllerVesmar*)> click) {
  mapData = map;
  onClick = std::move(click);
  if (mapIcon && map && map->HomeIcon) mapIcon->SetSprite(MakeSprite(map->HomeIcon));
  if (mapNameText) mapNameText->SetText(map ? map->ID : std::string());
  UpdateButton();
}

void MapButtonControllerVesmar::Start() {
  // The bound flag keeps a repeated Start from adding a second listener, which would run each
  // click twice.
  if (button && !bound) {
    bound = true;
    button->onClick.AddListener([this] { OnButtonClick(); });
  }
}

void MapButtonControllerVesmar::OnButtonClick() {
  SetShown(selectedGroup, true);
  // The frame is already on when the callback runs, so the callback has the last word on
  // selection. Passing this button lets one callback serve several buttons and read MapData from
  // the one clicked.
  if (onClick) onClick(this);
}

bool MapButtonControllerVesmar::IsUnlocked() const {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  return store && mapData && store->IsUnlockMap(mapData);
}

void MapButtonControllerVesmar::UpdateSelect(bool isSelected) { SetShown(selectedGroup, isSelected); }

void MapButtonControllerVesmar::UpdateButton() {
  // This comes before the store check, so any refresh drops the selection. A caller that wants the
  // frame kept must call UpdateSelect afterwards.
  SetShown(selectedGroup, false);
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  if (!store || !mapData) return;
  if (store->IsUnlockMap(mapData)) {
    SetShown(unlockGroup, true);
    SetShown(lockGroup, false);
    SetShown(newIcon, mapData->IsNew && store->GetNumStartPlayMap(mapData) <= 0);
    ShowQuestIcons();
  } else if (store->TotalNumQuest() < mapData->CoinUnlockPrice) {
    // CoinUnlockPrice is compared with the number of completed quests, not with coins. At a price
    // of 10, 7 quests give "Completed", then "7/10 Quests" on the next line; the tenth quest leads
    // to the unlocking branch instead.
    SetShown(unlockGroup, false);
    SetShown(lockGroup, true);
    if (unlockPriceText) unlockPriceText->SetText(UnlockText(store->TotalNumQuest(), mapData->CoinUnlockPrice));
  } else {
    store->UnlockMap(mapData);
    SetShown(unlockGroup, true);
    SetShown(lockGroup, false);
    ShowQuestIcons();
  }
}

void MapButtonControllerVesmar::ShowQuestIcons() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  const size_t count = mapData ? mapData->Missions.size() : 0;
  for (size_t i = 0; i < questIcons.size(); ++i) {
    Image* icon = questIcons[i];
    if (!icon) continue;
    const bool shown = i < count;
    icon->gameObject->SetActive(shown);
    if (!shown) continue;
    // The icon's index is the mission id in the store. Without a store the mission counts as open.
    const size_t look = store && store->IsMapMissionComplete(mapData, static_cast<int>(i)) ? 1 : 0;
    if (look < questSprites.size()) icon->SetSprite(questSprites[look]);
  }
}
