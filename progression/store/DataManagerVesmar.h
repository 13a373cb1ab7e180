#pragma once
// The store: the one owner of the catalogue (loaded once from resources/Data/ by the load
// sequence) and of the player's progress (read and written straight through the preference
// store). Every feature reads content and progress through it.
//
// Catalogue look-ups need IsLoadedLevelData (maps) or IsDataLoaded (everything else); the plain
// progress values (coins, settings, tutorial flags) may be read at any time.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "match/vocabulary/Vocabulary.h"
#include "platform/render.h"
#include "progression/data/BotNameDataVesmar.h"
#include "progression/data/CallbackList.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/data/DailyRewardDatasVesmar.h"
#include "progression/data/HatDataVesmar.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/data/SkinDataVesmar.h"
#include "runtime/common/Singleton.h"
#include "runtime/prefs/date_time.h"

class DataManagerVesmar : public Singleton<DataManagerVesmar> {
 public:
  static constexpr const char* kTypeName = "DataManagerVesmar";

  // ---- authored on the store's scene object (asset paths in the scene file) ----
  SkinDataVesmar* defaultSkin = nullptr;
  HatDataVesmar* defaultHat = nullptr;
  WeaponDataVesmar* defaultWeapon = nullptr;
  int32_t defaultCoin = 0;                                   // coin balance of a new player
  std::vector<std::string> shopDatasResourcesName;           // shop lists under "Data/"
  std::vector<std::string> listGhostModelDataResourcesName;  // under "Data/CharacterData/Ghost/"
  std::vector<std::string> nextBotGhostModelDataResourcesNames;  // under "Data/CharacterData/NBGhost/"
  MaterialPtr invisibleMaterial;                             // put on an invisible character
  ListBoosterDataVesmar* listBoosterData = nullptr;
  DailyRewardDatasVesmar* dailyRewardDatas = nullptr;
  CharacterDataVesmar* galleryCharacterData = nullptr;       // copied for every gallery character

  // ---- filled by the load sequence ----
  bool IsDataLoaded = false;       // everything is loaded (step 8)
  bool IsLoadedLevelData = false;  // the map list is loaded (step 1)
  float ShotRandom = 0.1f;         // spread of held fire; remote entry 9
  std::vector<ListShopDataVesmar*> shopDatas;
  std::vector<CharacterDataVesmar*> nextBotCharacterDatas;  // position = seeker id
  std::vector<CharacterDataVesmar*> galleryCharacterDatas;  // this run's gallery characters
  std::vector<std::string> galleryCharacterPath;            // parallel to galleryCharacterDatas
  std::vector<CharacterDataVesmar*> ghostCharacterDatas;
  ListWeaponDataVesmar* listWeaponData = nullptr;
  ListMissionDataVesmar* listMissionData = nullptr;
  BotNameDataVesmar* botNameData = nullptr;
  ListMapDataVesmar* mapDatas = nullptr;
  ListDailyQuestDataVesmar* dailyQuestDatas = nullptr;

  // ---- progress state ----
  ShopDataVesmar* curSkin = nullptr;  // last item equipped permanently; not persisted
  int32_t numMapUnlock = 0;           // unlocked maps (counted at load)
  int32_t totalNumQuest = 0;          // completed map missions over all maps (counted at load)

  // ---- events (raised after the value is stored) ----
  CallbackList<int32_t> OnSpinCountChange;
  CallbackList<> OnChangeSkin;
  CallbackList<> OnCoinChange;
  CallbackList<> OnKeyChange;
  CallbackList<> OnMoveSpeedLevelChange;
  CallbackList<> OnAttackSpeedLevelChange;

  // Every catalogue path the load sequence reads, in its order (the content check walks it).
  std::vector<std::string> CataloguePaths() const;

  // Frames and milliseconds the last load sequence took, from its start to IsDataLoaded.
  int loadFrames = 0;
  double loadMilliseconds = 0;

  void SetUp() override;
  void Start() override;
  void OnDestroy() override;

  // ---- catalogue queries ----
  ListMapDataVesmar* GetListMapData() const { return mapDatas; }
  // The first shop list of that type; null when none.
  ListShopDataVesmar* GetListShopData(InventoryTypeVesmar skinType) const;
  WeaponDataVesmar* GetWeaponData(int id) const;  // null when out of range
  ListWeaponDataVesmar* GetListWeaponData() const { return listWeaponData; }
  // Uniform over all weapons, or over the BotCanUse ones for a bot.
  WeaponDataVesmar* GetRandomWeaponData(bool isBot) const;
  // Uniform over the weapons that CanBeRandom or are unlocked; null when none.
  WeaponDataVesmar* GetRandomSpawnWeaponData() const;
  // Uniform over the special weapons still locked; null when none.
  WeaponDataVesmar* GetRandomSpawnSpecialWeaponData() const;
  BoosterDataVesmar* GetRandomBoosterData() const;
  BoosterDataVesmar* GetBoosterData(int id) const;  // null when out of range
  // Uniform over the Skin (Hat) shop list; null when the list is empty or the pick is another kind.
  SkinDataVesmar* GetRandomSkinData() const;
  HatDataVesmar* GetRandomHatData() const;
  // Uniform over the seekers; the mode does not change the pick.
  CharacterDataVesmar* GetRandomSeekerCharacterData(GameModeNextBot mode) const;
  CharacterDataVesmar* GetSeekerCharacterData(int id) const;  // null when out of range
  // Position of this very record among the seekers (identity, not equal fields); -1 when absent.
  int GetSeekerIdFromData(const CharacterDataVesmar* data) const;
  const std::vector<CharacterDataVesmar*>& GetListSeekerCharacterData() const { return nextBotCharacterDatas; }
  // Always the first objective of the list (null when the list is missing or empty).
  MissionDataVesmar* GetRandomMission() const;
  // numNeed distinct names, drawn without replacement, in draw order (capped at the list size).
  std::vector<std::string> GetRandomBotName(int numNeed) const;
  const std::vector<CharacterDataVesmar*>& GetAllGalleryCharacterData() const { return galleryCharacterDatas; }
  // Lets the player pick a picture (platform/photo_picker.h), decodes it on a worker thread and
  // makes it a gallery character; onComplete gets the new record in a later frame. A picture
  // that cannot be used makes nothing: one log line, and onError gets the reason in words fit
  // for the player (nothing at all when no picture was chosen).
  void OpenGallery(std::function<void(CharacterDataVesmar*)> onComplete,
                   std::function<void(const std::string&)> onError = {});
  // Makes a gallery character of the picture at path, as OpenGallery does once it is chosen.
  void AddGalleryPicture(const std::string& path, std::function<void(CharacterDataVesmar*)> onComplete,
                         std::function<void(const std::string&)> onError = {});
  int GetGallerySeekerIdFromData(const CharacterDataVesmar* data) const;
  // Removes the record and its picture path from this run's gallery.
  void RemoveGalleryCharacter(const CharacterDataVesmar* data);
  // Keeps a new gallery record for the rest of the run and lists it; the record.
  CharacterDataVesmar* AdoptGalleryCharacter(std::unique_ptr<CharacterDataVesmar> record);
  ListDailyQuestDataVesmar* DailyQuestDatas() const { return dailyQuestDatas; }
  DailyRewardDatasVesmar* DailyRewardDatas() const { return dailyRewardDatas; }
  Material* InvisibleMaterial() const { return invisibleMaterial.get(); }

  // ---- progress properties (every write goes straight to the preference store) ----
  int32_t Coin() const;
  void SetCoin(int32_t value);  // then OnCoinChange
  // Coin + amount, kept within 0 .. INT32_MAX (a grant never wraps, a charge never goes below 0).
  void AddCoin(int64_t amount);
  int32_t Key() const;
  void SetKey(int32_t value);  // then OnKeyChange
  int32_t MoveSpeedLevel() const;
  void SetMoveSpeedLevel(int32_t value);  // then OnMoveSpeedLevelChange
  int32_t AttackSpeedLevel() const;
  void SetAttackSpeedLevel(int32_t value);  // then OnAttackSpeedLevelChange
  float Sensitivity() const;
  void SetSensitivity(float value);
  bool CanVibrate() const;
  void SetCanVibrate(bool value);
  bool IsTutorial() const;
  void SetIsTutorial(bool value);
  int32_t SandboxTutorialStep() const;
  void SetSandboxTutorialStep(int32_t value);
  int32_t SpinCount() const;
  void SetSpinCount(int32_t value);  // stores min(value, MAX_SPIN_COUNT), then OnSpinCountChange
  // When the last free spin was taken; default (long ago) when never. An unreadable or future
  // stored date is replaced by now (logged), so it never gives a spin early.
  DateTime TimeSpineFree() const;
  void SetTimeSpineFree(const DateTime& value);
  // TIME_DELAY_SPIN minus whole seconds since TimeSpineFree; <= 0 means a free spin is ready.
  int32_t TimeSpinLeft() const;
  int32_t CurrentDailyRewardDay() const;
  void SetCurrentDailyRewardDay(int32_t value);
  DateTime LastTimeLogin() const;  // as TimeSpineFree: unreadable or future dates become now
  void SetLastTimeLogin(const DateTime& value);
  std::string CurrentRewardSkinID() const;
  void SetCurrentRewardSkinID(const std::string& value);
  int32_t TotalNumQuest() const { return totalNumQuest; }
  // Whether the advertising component exists (screens test it before an interstitial).
  bool CanShowFull() const;

  // ---- progress operations ----
  // A stored flag of another type or value than 1/0 reads as not owned (one log line per key).
  bool IsUnLockSkin(const ShopDataVesmar* data) const;
  // A shop purchase: when Coin covers Price, unlocks (and equips) the item and takes the coins,
  // both saved in one transaction; false, with nothing changed, when the balance is short.
  bool BuyWithCoins(ShopDataVesmar* data);
  // Logs "Unlock_Skin", stores the unlock, then Equip(data, true).
  void UnLockSkin(ShopDataVesmar* data);
  // Logs "Equip_Skin", stores the selection, raises OnChangeSkin; permanent: curSkin = data.
  void Equip(ShopDataVesmar* data, bool isPermanent);
  // Re-equips curSkin (the shops call it when they close).
  void ResetCurrentSkin();
  std::string SelectedEquipmentID(InventoryTypeVesmar type) const;
  // The equipped record of that type; null when the stored ID names none.
  ShopDataVesmar* CurrentInventory(InventoryTypeVesmar type) const;
  // One more rewarded video watched; unlocks the item once NumWatch is reached.
  void WatchSkin(ShopDataVesmar* data);
  // A stored count of another type or below 0 reads as 0 (one log line per key).
  int32_t NumWatchSkin(const ShopDataVesmar* data) const;
  // The prize box's best prize: a locked skin (85%) or hat, never the first two locked of the
  // list; null when fewer than 3 are locked. Stored in CurrentRewardSkinID.
  ShopDataVesmar* GetRandomBestPrizeLocked();
  bool IsUnlockMap(const MapDataVesmar* map) const;
  void UnlockMap(const MapDataVesmar* map);  // logs "Unlock_Map"
  void CalculateNumMapUnlock();
  bool IsMapMissionComplete(const MapDataVesmar* map, int questId) const;
  void MapMissionComplete(const MapDataVesmar* map, int questId);  // logs "Mission_Complete"
  void CalculateTotalNumQuest();
  int32_t GetMapMissionNum(const MapDataVesmar* map, int questId) const;
  void SetupMapMissionNum(const MapDataVesmar* map, int questId, int32_t curNum);
  void UpdateMapMissionNum(const MapDataVesmar* map, int questId, int32_t addNum);
  void ResetMapMissionNum(const MapDataVesmar* map, int questId);
  // Completes every mission whose stored count has reached its goal (count set to the goal).
  void CheckPassNewMissionNum();
  void StartPlayMap(const MapDataVesmar* map);
  int32_t GetNumStartPlayMap(const MapDataVesmar* map) const;
  bool IsClaimedRewardAt(int day) const;
  void ClaimRewardAt(int day);
  // Some open calendar cell (index below CurrentDailyRewardDay) is not claimed.
  bool CanRewardDaily() const;
  // Once per run: on a later calendar day than LastTimeLogin, advances the calendar by one and
  // resets the daily quests; stores LastTimeLogin = now in every case (saved at once).
  void CheckNewDay();
  void ResetDailyQuest();
  // Some daily quest reached its goal and is not claimed.
  bool HasCompletedQuest() const;
  // Remote entry 5 is n > 0 and at least n maps are unlocked.
  bool CheckCanShowRate() const;

  // The type name used in keys and events: "Hat", "Skin", "Weapon".
  static std::string TypeName(InventoryTypeVesmar type);

 private:
  static DateTime CheckedStoredDate(const std::string& key, const DateTime& now);
  Sequence LoadSequence();
  void RefreshShotRandom();
  void ResolveAuthoredAssets();
  std::vector<std::unique_ptr<CharacterDataVesmar>> ownedGalleryDatas;
  // The int at key; none when absent or of another type (reported, read as `readAs`).
  std::optional<int32_t> StoredInt(const std::string& key, const char* readAs) const;
  // One error line per bad stored key and run of the store.
  void ReportBadKey(const std::string& key, const std::string& problem) const;
  mutable std::set<std::string> reportedKeys;
  bool loadStarted = false;

 public:
  // The scene file names the authored records by asset path; they are resolved when the store
  // is created.
  struct AuthoredPaths {
    std::string defaultSkin, defaultHat, defaultWeapon, listBoosterData, dailyRewardDatas, galleryCharacterData;
  } authoredPaths;
};
