/*
 * Loads the game's catalogue and answers questions about it, and reads and changes the player's
 * saved progress. SetUp turns authored paths into records; Start grants the defaults and begins
 * LoadSequence, which fills the lists one asset at a time and raises IsLoadedLevelData, then
 * IsDataLoaded. Before that, catalogue queries answer null or empty. Coins, ownership and mission
 * counts are read from the preference store on each call, while numMapUnlock and totalNumQuest are
 * counted after the map list loads and then raised by UnlockMap and MapMissionComplete.
 */
#include "progression/store/DataManagerVesmar.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <limits>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/photo_picker.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "progression/data/DataAssets.h"
#include "progression/store/PlayerPrefsKeysVesmar.h"
#include "runtime/prefs/prefs_extension.h"
#include "services/AdManager.h"
#include "services/LogEventManager.h"
#include "services/RemoteConfigManager.h"

namespace {
using Keys = PlayerPrefsKeysVesmar;

// Longest side, in pixels, of a decoded gallery picture; larger ones are scaled down to it.
constexpr int GALLERY_PICTURE_MAX_SIDE = 512;
// Position of the entry in the remote config. RefreshShotRandom's error text spells the 9 out, so
// change both together.
constexpr size_t REMOTE_SHOT_RANDOM = 9;
// Remote entry with the number of unlocked maps that CheckCanShowRate asks for.
constexpr size_t REMOTE_RATE_MIN_MAPS = 5;

// Builds a setter that only notes the path; ResolveAuthoredAssets loads the record later. The
// returned text is the error, empty when the value is accepted, and a JSON null leaves the path as
// it was.
ComponentType::Setter AuthoredPath(std::string DataManagerVesmar::AuthoredPaths::*member) {
  return [member](Component* c, const Json& j, LoadContext&) -> std::string {
    if (j.is_null()) return {};
    if (!j.is_string()) return "expected a data asset path (\"Data/...\")";
    static_cast<DataManagerVesmar*>(c)->authoredPaths.*member = j.get<std::string>();
    return {};
  };
}

// {"name": "Invisible", "color": [r, g, b, a]}: the see-through look of an invisible character.
std::string ReadMaterial(Component* c, const Json& j, LoadContext& ctx) {
  if (j.is_null()) return {};
  if (!j.is_object()) return "expected {\"name\": ..., \"color\": [r, g, b, a]}";
  auto material = std::make_shared<Material>(j.value("name", std::string("Invisible")));
  if (auto it = j.find("color"); it != j.end()) {
    Color color;
    if (auto err = engine::ReadField(*it, color, ctx); !err.empty()) return "color: " + err;
    material->SetColor(color);
  }
  // Reached only after the colour was read, so a bad colour leaves the previous material in place.
  static_cast<DataManagerVesmar*>(c)->invisibleMaterial = std::move(material);
  return {};
}

// Gives each position the same chance. An empty list returns null without using up a random
// number; a list holding null entries can return null as well.
template <class T> T* PickUniform(const std::vector<T*>& items) {
  if (items.empty()) return nullptr;
  return items[static_cast<size_t>(Random::Range(0, static_cast<int>(items.size())))];
}

std::string Number(int n) { return std::to_string(n); }

// A stored count or balance: below 0 it was never written by the game (a damaged or edited save),
// so it reads as the default, with one line per key.
int32_t StoredCount(const std::string& key, int32_t defaultValue) {
  // A stored -5 with default 0 reads as 0. Only the answer changes: the stored value stays until
  // something writes the key.
  const int32_t value = Preferences().GetInt(key, defaultValue);
  if (value >= 0) return value;
  static std::set<std::string> reported;
  if (reported.insert(key).second)
    Log::Error("[DataManager] stored " + key + " is " + std::to_string(value) + ", out of range; read as " +
               std::to_string(defaultValue));
  return defaultValue;
}
// count + amount within 0 .. INT32_MAX: a count never wraps.
int32_t Saturated(int64_t total) { return static_cast<int32_t>(std::clamp<int64_t>(total, 0, std::numeric_limits<int32_t>::max())); }
}  // namespace

// Plain values go straight into members, while record references are taken as paths through
// AuthoredPath, because the records are loaded only in SetUp.
HIDEOUT_COMPONENT(DataManagerVesmar) {
  Singleton<DataManagerVesmar>::RegisterFields(type);
  type.Field("defaultCoin", &DataManagerVesmar::defaultCoin);
  type.Field("shopDatasResourcesName", &DataManagerVesmar::shopDatasResourcesName);
  type.Field("listGhostModelDataResourcesName", &DataManagerVesmar::listGhostModelDataResourcesName);
  type.Field("nextBotGhostModelDataResourcesNames", &DataManagerVesmar::nextBotGhostModelDataResourcesNames);
  using P = DataManagerVesmar::AuthoredPaths;
  type.CustomField("defaultSkin", AuthoredPath(&P::defaultSkin));
  type.CustomField("defaultHat", AuthoredPath(&P::defaultHat));
  type.CustomField("defaultWeapon", AuthoredPath(&P::defaultWeapon));
  type.CustomField("listBoosterData", AuthoredPath(&P::listBoosterData));
  type.CustomField("dailyRewardDatas", AuthoredPath(&P::dailyRewardDatas));
  type.CustomField("galleryCharacterData", AuthoredPath(&P::galleryCharacterData));
  type.CustomField("invisibleMaterial", ReadMaterial);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle and the load sequence

void DataManagerVesmar::SetUp() { ResolveAuthoredAssets(); }

void DataManagerVesmar::ResolveAuthoredAssets() {
  auto resolve = [](const std::string& path, const char* field, auto*& out) {
    if (path.empty()) return;
    // The record type to load is deduced from the field passed as out, so a path to another kind
    // of record gives null and is logged with the field's name. An empty path leaves the field
    // alone.
    out = DataAssets::Load<std::remove_reference_t<decltype(*out)>>(path);
    if (!out) Log::Error(std::string("[DataManager] ") + field + ": " + path + " names no record of the right kind");
  };
  resolve(authoredPaths.defaultSkin, "defaultSkin", defaultSkin);
  resolve(authoredPaths.defaultHat, "defaultHat", defaultHat);
  resolve(authoredPaths.defaultWeapon, "defaultWeapon", defaultWeapon);
  resolve(authoredPaths.listBoosterData, "listBoosterData", listBoosterData);
  resolve(authoredPaths.dailyRewardDatas, "dailyRewardDatas", dailyRewardDatas);
  resolve(authoredPaths.galleryCharacterData, "galleryCharacterData", galleryCharacterData);
}

void DataManagerVesmar::Start() {
  // LoadSequence appends to its lists and adds to totalNumQuest, so a second run would double
  // them.
  if (loadStarted) return;
  loadStarted = true;
  // A first run owns and wears the three defaults; curSkin ends as the default weapon.
  for (ShopDataVesmar* item : {static_cast<ShopDataVesmar*>(defaultSkin), static_cast<ShopDataVesmar*>(defaultHat),
                               static_cast<ShopDataVesmar*>(defaultWeapon)})
    if (item && !IsUnLockSkin(item)) UnLockSkin(item);
  StartSequence(LoadSequence());
}

void DataManagerVesmar::OnDestroy() { Singleton<DataManagerVesmar>::OnDestroy(); }

// Names the same assets in the same order as LoadSequence loads them; an asset added to one has to
// be added to the other.
std::vector<std::string> DataManagerVesmar::CataloguePaths() const {
  std::vector<std::string> paths{"Data/ListMapData"};
  for (auto& n : listGhostModelDataResourcesName) paths.push_back("Data/CharacterData/Ghost/" + n);
  for (auto& n : nextBotGhostModelDataResourcesNames) paths.push_back("Data/CharacterData/NBGhost/" + n);
  for (auto& n : shopDatasResourcesName) paths.push_back("Data/" + n);
  for (const char* p : {"Data/ListWeaponModelData", "Data/ListDailyQuestData", "Data/ListMissionData", "Data/BotNameData"})
    paths.emplace_back(p);
  return paths;
}

namespace {
// The asset a finished request holds; a failed request goes through the synchronous path so the
// missing or broken file is reported with its name.
DataAsset* TakeLoaded(const std::string& path, const std::shared_ptr<ResourceRequest>& request) {
  // FromJson hands back the cached record when the path was built before, so pointers taken
  // earlier still name the same asset.
  if (JsonPtr json = request->Result()) return DataAssets::FromJson(path, *json);
  return DataAssets::Load(path);
}
}  // namespace

// Each asset is loaded asynchronously, one at a time, in the catalogue's order; a missing asset
// leaves its field null or appends a null entry. Every load takes exactly one frame: a parse that
// is still running then is waited for, so the frames the sequence takes (and with them every
// later random draw of a seeded headless run) do not depend on worker timing.
// The request lives at function scope: g++ 12 mishandles owning locals of inner blocks across a
// suspension point.
#define HIDEOUT_AWAIT_ASSET(path, out)                                              \
  assetPath = (path);                                                               \
  request = LoadJsonAsync(assetPath);                                               \
  co_await NextFrame();                                                             \
  while (!request->IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(50)); \
  (out) = TakeLoaded(assetPath, request);                                           \
  request.reset()

// Maps come first because both progress counters need them, and IsLoadedLevelData tells that they
// are ready. The steps after the last asset rely on the lists filled here.
Sequence DataManagerVesmar::LoadSequence() {
  const auto startClock = std::chrono::steady_clock::now();
  const long startFrame = Time::FrameCount();
  DataAsset* asset = nullptr;
  std::string assetPath;
  std::shared_ptr<ResourceRequest> request;

  HIDEOUT_AWAIT_ASSET("Data/ListMapData", asset);
  mapDatas = dynamic_cast<ListMapDataVesmar*>(asset);
  // Has to run before CheckPassNewMissionNum, which raises the same total for missions it
  // completes; the other way round those would be counted twice.
  CalculateTotalNumQuest();
  CalculateNumMapUnlock();
  IsLoadedLevelData = true;

  for (size_t i = 0; i < listGhostModelDataResourcesName.size(); ++i) {
    HIDEOUT_AWAIT_ASSET("Data/CharacterData/Ghost/" + listGhostModelDataResourcesName[i], asset);
    ghostCharacterDatas.push_back(dynamic_cast<CharacterDataVesmar*>(asset));
  }
  for (size_t i = 0; i < nextBotGhostModelDataResourcesNames.size(); ++i) {
    HIDEOUT_AWAIT_ASSET("Data/CharacterData/NBGhost/" + nextBotGhostModelDataResourcesNames[i], asset);
    // A failed load still appends its null, so position i keeps matching name i, and the ids taken
    // by GetSeekerCharacterData do not shift.
    nextBotCharacterDatas.push_back(dynamic_cast<CharacterDataVesmar*>(asset));
  }
  for (size_t i = 0; i < shopDatasResourcesName.size(); ++i) {
    HIDEOUT_AWAIT_ASSET("Data/" + shopDatasResourcesName[i], asset);
    shopDatas.push_back(dynamic_cast<ListShopDataVesmar*>(asset));
  }
  HIDEOUT_AWAIT_ASSET("Data/ListWeaponModelData", asset);
  listWeaponData = dynamic_cast<ListWeaponDataVesmar*>(asset);
  HIDEOUT_AWAIT_ASSET("Data/ListDailyQuestData", asset);
  dailyQuestDatas = dynamic_cast<ListDailyQuestDataVesmar*>(asset);
  HIDEOUT_AWAIT_ASSET("Data/ListMissionData", asset);
  listMissionData = dynamic_cast<ListMissionDataVesmar*>(asset);
  HIDEOUT_AWAIT_ASSET("Data/BotNameData", asset);
  botNameData = dynamic_cast<BotNameDataVesmar*>(asset);

  // Completes missions whose stored count already meets the need in the loaded map data, for
  // instance after a need was lowered.
  CheckPassNewMissionNum();
  IsDataLoaded = true;
  // One frame per asset: 2 ghosts, 5 next-bot characters and 2 shop lists, with the 5 fixed
  // assets, make 14.
  loadFrames = static_cast<int>(Time::FrameCount() - startFrame);
  loadMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startClock).count();
  Log::Info("[DataManager] catalogue loaded in " + std::to_string(loadFrames) + " frames, " +
            std::to_string(loadMilliseconds) + " ms");
  // Needs the daily-quest list: ResetDailyQuest does nothing without it, and the new login date
  // would be stored all the same, so that day's reset would be lost.
  CheckNewDay();
  RefreshShotRandom();

  // The catalogue is already flagged as loaded, so this wait, which also lasts while no
  // RemoteConfigManager exists, delays only the second read of the spread.
  co_await WaitUntil([] { return RemoteConfigManager::Ins() && RemoteConfigManager::Ins()->IsFetchComplete(); });
  RefreshShotRandom();
}
#undef HIDEOUT_AWAIT_ASSET

// A remote text that is not a number keeps the last good spread instead of stopping the load.
void DataManagerVesmar::RefreshShotRandom() {
  auto* remote = RemoteConfigManager::Ins();
  if (!remote) return;
  if (std::optional<float> value = remote->GetFloat(REMOTE_SHOT_RANDOM)) {
    ShotRandom = *value;
    return;
  }
  Log::Error("[DataManager] remote entry 9 (" + remote->GetString(REMOTE_SHOT_RANDOM).value_or("missing") +
             ") is not a number; ShotRandom stays " + std::to_string(ShotRandom));
}

// ---------------------------------------------------------------------------------------------
// Catalogue queries

ListShopDataVesmar* DataManagerVesmar::GetListShopData(InventoryTypeVesmar skinType) const {
  // The first list of the type wins. A failed load left a null in shopDatas, hence the null test.
  for (auto* list : shopDatas)
    if (list && list->Type == skinType) return list;
  return nullptr;
}

// The id is the position in the weapon list. Null means no list yet, an id out of range, or an
// empty entry at that position.
WeaponDataVesmar* DataManagerVesmar::GetWeaponData(int id) const {
  if (!listWeaponData || id < 0 || id >= static_cast<int>(listWeaponData->listWeapon.size())) return nullptr;
  return listWeaponData->listWeapon[static_cast<size_t>(id)];
}

WeaponDataVesmar* DataManagerVesmar::GetRandomWeaponData(bool isBot) const {
  if (!listWeaponData) return nullptr;
  if (!isBot) return PickUniform(listWeaponData->listWeapon);
  // Filtering first and drawing afterwards keeps the chances equal: with 3 usable weapons out of
  // 10, each comes up one time in three.
  std::vector<WeaponDataVesmar*> usable;
  for (auto* w : listWeaponData->listWeapon)
    if (w && w->BotCanUse) usable.push_back(w);
  return PickUniform(usable);
}

WeaponDataVesmar* DataManagerVesmar::GetRandomSpawnWeaponData() const {
  if (!listWeaponData) return nullptr;
  // A weapon qualifies by being owned or by CanBeRandom; one that meets both is still listed once,
  // so it gets no extra chance.
  std::vector<WeaponDataVesmar*> candidates;
  for (auto* w : listWeaponData->listWeapon)
    if (w && (w->CanBeRandom || IsUnLockSkin(w))) candidates.push_back(w);
  return PickUniform(candidates);
}

// Candidates shrink as the player unlocks them. Once each special weapon is owned the answer is
// null, so callers need a path for no offer.
WeaponDataVesmar* DataManagerVesmar::GetRandomSpawnSpecialWeaponData() const {
  if (!listWeaponData) return nullptr;
  std::vector<WeaponDataVesmar*> candidates;
  for (auto* w : listWeaponData->listWeapon)
    if (w && w->IsSpecial && !IsUnLockSkin(w)) candidates.push_back(w);
  return PickUniform(candidates);
}

BoosterDataVesmar* DataManagerVesmar::GetRandomBoosterData() const {
  return listBoosterData ? PickUniform(listBoosterData->listBooster) : nullptr;
}

BoosterDataVesmar* DataManagerVesmar::GetBoosterData(int id) const {
  if (!listBoosterData || id < 0 || id >= static_cast<int>(listBoosterData->listBooster.size())) return nullptr;
  return listBoosterData->listBooster[static_cast<size_t>(id)];
}

SkinDataVesmar* DataManagerVesmar::GetRandomSkinData() const {
  auto* list = GetListShopData(InventoryTypeVesmar::Skin);
  // The cast gives null when the drawn entry is not a skin record, just as an empty list does.
  return list ? dynamic_cast<SkinDataVesmar*>(PickUniform(list->datas)) : nullptr;
}

HatDataVesmar* DataManagerVesmar::GetRandomHatData() const {
  auto* list = GetListShopData(InventoryTypeVesmar::Hat);
  return list ? dynamic_cast<HatDataVesmar*>(PickUniform(list->datas)) : nullptr;
}

// Draws from one pool whatever the mode. An entry whose asset failed to load is null and can be
// drawn too.
CharacterDataVesmar* DataManagerVesmar::GetRandomSeekerCharacterData(GameModeNextBot /*mode*/) const {
  return PickUniform(nextBotCharacterDatas);
}

CharacterDataVesmar* DataManagerVesmar::GetSeekerCharacterData(int id) const {
  if (id < 0 || id >= static_cast<int>(nextBotCharacterDatas.size())) return nullptr;
  return nextBotCharacterDatas[static_cast<size_t>(id)];
}

// The inverse of GetSeekerCharacterData. It compares pointers, not names, so a record outside the
// list, such as a gallery character, gives -1.
int DataManagerVesmar::GetSeekerIdFromData(const CharacterDataVesmar* data) const {
  if (!data) return -1;
  auto it = std::find(nextBotCharacterDatas.begin(), nextBotCharacterDatas.end(), data);
  return it == nextBotCharacterDatas.end() ? -1 : static_cast<int>(it - nextBotCharacterDatas.begin());
}

// Answers with the first mission of the list; no random number is used.
MissionDataVesmar* DataManagerVesmar::GetRandomMission() const {
  if (!listMissionData || listMissionData->Datas.empty()) return nullptr;
  return listMissionData->Datas.front();
}

std::vector<std::string> DataManagerVesmar::GetRandomBotName(int numNeed) const {
  std::vector<std::string> names;
  if (!botNameData || numNeed <= 0) return names;
  const auto& pool = botNameData->BotName;
  std::vector<size_t> positions(pool.size());
  for (size_t i = 0; i < positions.size(); ++i) positions[i] = i;
  // More names than the pool holds would repeat one; the list is authored large enough.
  const int count = std::min(numNeed, static_cast<int>(pool.size()));
  for (int n = 0; n < count; ++n) {
    const size_t p = static_cast<size_t>(Random::Range(0, static_cast<int>(positions.size())));
    names.push_back(pool[positions[p]]);
    // Erasing the drawn position keeps an entry from coming up twice: from {0, 1, 2, 3} a draw of
    // 1 leaves {0, 2, 3}, and a second draw of 1 then takes entry 2.
    positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(p));
  }
  return names;
}

void DataManagerVesmar::OpenGallery(std::function<void(CharacterDataVesmar*)> onComplete,
                                     std::function<void(const std::string&)> onError) {
  PhotoPicker().PickImage("image/*", "", [onComplete = std::move(onComplete),
                                          onError = std::move(onError)](std::optional<std::string> path) {
    auto* store = DataManagerVesmar::Ins();  // the picker may answer after the store is gone
    if (!store) return;
    // A cancelled pick calls neither onComplete nor onError, so a caller must not wait for one of
    // them.
    if (!path) {
      Log::Info("Path Null");
      return;
    }
    store->AddGalleryPicture(*path, onComplete, onError);
  });
}

namespace {
struct GalleryRequest {
  std::string path;
  std::function<void(CharacterDataVesmar*)> onComplete;
  std::function<void(const std::string&)> onError;
};

// Decodes on a worker so a large picture never holds up a frame; the record is made on the main
// thread once the decode is over. Takes the request as a plain pointer (it owns it from here).
Sequence AwaitGalleryPicture(GalleryRequest* raw) {
  std::unique_ptr<GalleryRequest> request(raw);
  struct Result {
    ImagePtr image;
    std::string why;
  };
  const std::string path = request->path;
  // The worker gets its own copy of the path and touches neither the request nor the store. A
  // future from std::async waits in its destructor, so the decode cannot outlive this sequence.
  std::future<Result> decode = std::async(std::launch::async, [path] {
    Result r;
    r.image = LoadPickedImage(path, GALLERY_PICTURE_MAX_SIDE, &r.why);
    return r;
  });
  // Polls with a zero wait once per check, so the frame is not held up and the get() below returns
  // at once.
  co_await WaitUntil([&decode] { return decode.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  Result result = decode.get();
  // Looked up again because the store may have been destroyed during the decode; then neither
  // callback runs.
  auto* store = DataManagerVesmar::Ins();
  if (!store) co_return;
  if (!result.image) {
    Log::Info("TextureNull");
    Log::Warning("[DataManager] gallery picture refused: " + result.why);
    if (request->onError) request->onError(result.why);
    co_return;
  }
  if (!store->galleryCharacterData) {
    Log::Error("[DataManager] galleryCharacterData is not set; the picture is not added");
    if (request->onError) request->onError("pictures cannot be used here");
    co_return;
  }
  // Added together with the record that AdoptGalleryCharacter appends, so one index serves both
  // gallery lists.
  store->galleryCharacterPath.push_back(path);
  CharacterDataVesmar* made = store->AdoptGalleryCharacter(
      CharacterDataVesmar::CreateInstance(*store->galleryCharacterData, std::move(result.image)));
  if (request->onComplete) request->onComplete(made);
}
}  // namespace

void DataManagerVesmar::AddGalleryPicture(const std::string& path, std::function<void(CharacterDataVesmar*)> onComplete,
                                          std::function<void(const std::string&)> onError) {
  StartSequence(AwaitGalleryPicture(new GalleryRequest{path, std::move(onComplete), std::move(onError)}));
}

// Keeps two lists: ownedGalleryDatas owns the records and galleryCharacterDatas holds the ones on
// offer. The raw pointer is taken first because the move empties record.
CharacterDataVesmar* DataManagerVesmar::AdoptGalleryCharacter(std::unique_ptr<CharacterDataVesmar> record) {
  CharacterDataVesmar* raw = record.get();
  ownedGalleryDatas.push_back(std::move(record));
  galleryCharacterDatas.push_back(raw);
  return raw;
}

// Gallery ids count from 0 in their own list, as seeker ids do in theirs, so an id means something
// only together with the list it came from.
int DataManagerVesmar::GetGallerySeekerIdFromData(const CharacterDataVesmar* data) const {
  if (!data) return -1;
  auto it = std::find(galleryCharacterDatas.begin(), galleryCharacterDatas.end(), data);
  return it == galleryCharacterDatas.end() ? -1 : static_cast<int>(it - galleryCharacterDatas.begin());
}

void DataManagerVesmar::RemoveGalleryCharacter(const CharacterDataVesmar* data) {
  const int id = GetGallerySeekerIdFromData(data);
  if (id < 0) return;
  // The record itself stays alive: sandbox seekers made from it may still hold it.
  galleryCharacterDatas.erase(galleryCharacterDatas.begin() + id);
  // The path list is checked on its own, since a record adopted without AwaitGalleryPicture adds
  // no path.
  if (id < static_cast<int>(galleryCharacterPath.size())) galleryCharacterPath.erase(galleryCharacterPath.begin() + id);
}

// ---------------------------------------------------------------------------------------------
// Progress properties

int32_t DataManagerVesmar::Coin() const { return StoredCount(Keys::COIN, std::max(defaultCoin, 0)); }
// Stores the value as given; AddCoin does the clamping. The event comes after the write, so a
// listener that calls Coin() reads the new balance.
void DataManagerVesmar::SetCoin(int32_t value) {
  Preferences().SetInt(Keys::COIN, value);
  OnCoinChange();
}
void DataManagerVesmar::AddCoin(int64_t amount) {
  // Summed in 64 bits, then clamped: 50 coins and -80 give 0, and 2147483600 plus 100 gives
  // 2147483647 instead of wrapping.
  const int64_t total = std::clamp<int64_t>(int64_t{Coin()} + amount, 0, std::numeric_limits<int32_t>::max());
  SetCoin(static_cast<int32_t>(total));
}
int32_t DataManagerVesmar::Key() const { return StoredCount(Keys::KEY, 0); }
void DataManagerVesmar::SetKey(int32_t value) {
  Preferences().SetInt(Keys::KEY, value);
  OnKeyChange();
}
int32_t DataManagerVesmar::MoveSpeedLevel() const { return Preferences().GetInt(Keys::MoveSpeedLevelKey, 0); }
void DataManagerVesmar::SetMoveSpeedLevel(int32_t value) {
  Preferences().SetInt(Keys::MoveSpeedLevelKey, value);
  OnMoveSpeedLevelChange();
}
int32_t DataManagerVesmar::AttackSpeedLevel() const { return Preferences().GetInt(Keys::AttackSpeedLevelKey, 0); }
void DataManagerVesmar::SetAttackSpeedLevel(int32_t value) {
  Preferences().SetInt(Keys::AttackSpeedLevelKey, value);
  OnAttackSpeedLevelChange();
}
float DataManagerVesmar::Sensitivity() const {
  return PlayerPrefsExtension::GetFloatInRange(Keys::SENSITIVITY, 0.0f, 0.0f, 1.0f);
}
void DataManagerVesmar::SetSensitivity(float value) { Preferences().SetFloat(Keys::SENSITIVITY, value); }
bool DataManagerVesmar::CanVibrate() const { return PlayerPrefsExtension::GetSwitch(Keys::CAN_VIBRATE, true); }
void DataManagerVesmar::SetCanVibrate(bool value) { PlayerPrefsExtension::SetBool(Keys::CAN_VIBRATE, value); }
bool DataManagerVesmar::IsTutorial() const { return PlayerPrefsExtension::GetBool(Keys::IS_TUTORIAL, true); }
void DataManagerVesmar::SetIsTutorial(bool value) { PlayerPrefsExtension::SetBool(Keys::IS_TUTORIAL, value); }
int32_t DataManagerVesmar::SandboxTutorialStep() const { return Preferences().GetInt(Keys::SANDBOX_TUTORIAL_STEP, 0); }
void DataManagerVesmar::SetSandboxTutorialStep(int32_t value) { Preferences().SetInt(Keys::SANDBOX_TUTORIAL_STEP, value); }
int32_t DataManagerVesmar::SpinCount() const { return Preferences().GetInt(Keys::SPIN_COUNT, 0); }
void DataManagerVesmar::SetSpinCount(int32_t value) {
  const int32_t stored = std::min(value, ConstantsVesmar::MAX_SPIN_COUNT);
  Preferences().SetInt(Keys::SPIN_COUNT, stored);
  // The event carries the capped count, the same number SpinCount() now returns, not the one asked
  // for.
  OnSpinCountChange(stored);
}
// Reading can write: CheckedStoredDate replaces a date that is unreadable or in the future.
DateTime DataManagerVesmar::TimeSpineFree() const { return CheckedStoredDate(Keys::FREE_SPIN_TIME_KEY, DateTime::Now()); }
void DataManagerVesmar::SetTimeSpineFree(const DateTime& value) {
  PlayerPrefsExtension::SetDateTime(Keys::FREE_SPIN_TIME_KEY, value);
}

// Seconds until the next free spin: 100 seconds after the stored time it is TIME_DELAY_SPIN - 100.
// It goes to 0 and below once the wait is over, so test for <= 0.
int32_t DataManagerVesmar::TimeSpinLeft() const {
  const int64_t elapsedTicks = (DateTime::Now() - TimeSpineFree()).count();
  int64_t seconds = elapsedTicks / DateTime::TICKS_PER_SECOND;  // truncated toward zero
  // A very old date gives more seconds than an int32_t holds; clamping here and after the
  // subtraction keeps the casts from changing the value.
  seconds = std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  const int64_t left = ConstantsVesmar::TIME_DELAY_SPIN - seconds;
  return static_cast<int32_t>(
      std::clamp<int64_t>(left, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Counts open cells instead of naming one: 3 means cells 0, 1 and 2 may be claimed.
int32_t DataManagerVesmar::CurrentDailyRewardDay() const {
  return Preferences().GetInt(PlayerPrefsKeys::CURRENT_DAILY_REWARD_DAY, 0);
}
void DataManagerVesmar::SetCurrentDailyRewardDay(int32_t value) {
  Preferences().SetInt(PlayerPrefsKeys::CURRENT_DAILY_REWARD_DAY, value);
}
DateTime DataManagerVesmar::LastTimeLogin() const { return CheckedStoredDate(PlayerPrefsKeys::LAST_TIME_LOGIN, DateTime::Now()); }

// A stored date that cannot be read, or lies after `now` (the clock was turned back), would count
// as a day or a free spin that never passed: it is replaced by `now`, with one log line.
DateTime DataManagerVesmar::CheckedStoredDate(const std::string& key, const DateTime& now) {
  // A key that was never written is not damage: it gives a default DateTime, with no log line and
  // no write.
  if (!Preferences().HasKey(key)) return DateTime{};
  const std::string text = Preferences().GetString(key, "");
  std::optional<JsonDateTime> stored = text.empty() ? std::nullopt : JsonDateTime::FromJson(text);
  // A date equal to now passes, so one stored and read back within the same tick is kept.
  if (stored && DateTime(*stored).ticks <= now.ticks) return *stored;
  Log::Warning("[DataManager] stored date \"" + key + "\" " + (stored ? "lies in the future" : "is unreadable") +
               "; it is replaced by now");
  PlayerPrefsExtension::SetDateTime(key, now);
  return now;
}
void DataManagerVesmar::SetLastTimeLogin(const DateTime& value) {
  PlayerPrefsExtension::SetDateTime(PlayerPrefsKeys::LAST_TIME_LOGIN, value);
}
std::string DataManagerVesmar::CurrentRewardSkinID() const { return Preferences().GetString(Keys::CURRENT_REWARD_SKIN_ID, ""); }
void DataManagerVesmar::SetCurrentRewardSkinID(const std::string& value) {
  Preferences().SetString(Keys::CURRENT_REWARD_SKIN_ID, value);
}
// Tells only that an ad manager exists, not that an ad is ready.
bool DataManagerVesmar::CanShowFull() const { return AdManager::Ins() != nullptr; }

// ---------------------------------------------------------------------------------------------
// Progress operations

std::string DataManagerVesmar::TypeName(InventoryTypeVesmar type) { return ToString(type); }

void DataManagerVesmar::ReportBadKey(const std::string& key, const std::string& problem) const {
  // insert().second is true only the first time a key is added, so a key read every frame logs one
  // line, even if its problem changes later.
  if (reportedKeys.insert(key).second) Log::Error("[DataManager] stored " + key + " " + problem);
}

// Gives nullopt both for a key that does not exist and for one of another type; only the second is
// reported. Callers therefore choose one default for both.
std::optional<int32_t> DataManagerVesmar::StoredInt(const std::string& key, const char* readAs) const {
  IPreferences& prefs = Preferences();
  if (!prefs.HasKey(key)) return std::nullopt;
  // A key of another type answers each default back.
  const int32_t value = prefs.GetInt(key, 0);
  // A stored 5 answers 5 to both reads, while a stored text answers 0 and then 1, and the
  // difference gives it away.
  if (value != prefs.GetInt(key, 1)) {
    ReportBadKey(key, std::string("is not a number; read as ") + readAs);
    return std::nullopt;
  }
  return value;
}

bool DataManagerVesmar::IsUnLockSkin(const ShopDataVesmar* data) const {
  if (!data) return false;
  // The key joins prefix, type name and ID, so two types may share an ID.
  // ShopDataVesmar::IsUnlocked builds a key from the same three parts when there is no store; keep
  // the two alike.
  const std::string key = Keys::IS_UNLOCK_SKIN + TypeName(data->Type) + data->ID;
  const std::optional<int32_t> stored = StoredInt(key, "not owned");
  if (!stored) return false;
  if (*stored != 0 && *stored != 1) {
    ReportBadKey(key, "holds " + std::to_string(*stored) + ", neither 1 nor 0; read as not owned");
    return false;
  }
  return *stored == 1;
}

bool DataManagerVesmar::BuyWithCoins(ShopDataVesmar* data) {
  if (!data) return false;
  // A negative price counts as 0, so a purchase cannot add coins.
  const int32_t price = std::max(0, data->Price);
  const int32_t coins = Coin();
  // Refused before anything is written. With 120 coins and a price of 100 the purchase goes on and
  // leaves 20; the item is also equipped, through UnLockSkin.
  if (coins < price) return false;
  UnLockSkin(data);
  SetCoin(coins - price);
  // Both changes reach the file in one transaction.
  Preferences().Save();
  return true;
}

// Owning implies wearing: the flag is written first, then the item is equipped permanently and
// becomes curSkin.
void DataManagerVesmar::UnLockSkin(ShopDataVesmar* data) {
  if (!data) return;
  LogEventManager::Send("Unlock_Skin", {{"type", TypeName(data->Type)}, {"item_id", data->ID}});
  PlayerPrefsExtension::SetBool(Keys::IS_UNLOCK_SKIN + TypeName(data->Type) + data->ID, true);
  Equip(data, true);
}

void DataManagerVesmar::Equip(ShopDataVesmar* data, bool isPermanent) {
  if (!data) return;
  LogEventManager::Send("Equip_Skin", {{"type", TypeName(data->Type)}, {"item_id", data->ID}});
  // One selection per type, so equipping a hat leaves the chosen skin and weapon as they are.
  Preferences().SetString(Keys::SELECTED_SKIN + TypeName(data->Type), data->ID);
  OnChangeSkin();
  // With isPermanent false the selection is stored but curSkin keeps the earlier item, which
  // ResetCurrentSkin equips again. OnChangeSkin has already run here, so its listeners still see
  // the old curSkin.
  if (isPermanent) curSkin = data;
}

void DataManagerVesmar::ResetCurrentSkin() {
  if (curSkin) Equip(curSkin, true);
}

// With no saved selection the default item of the type answers, so the result may be an item the
// player has not picked.
std::string DataManagerVesmar::SelectedEquipmentID(InventoryTypeVesmar type) const {
  const ShopDataVesmar* fallback = type == InventoryTypeVesmar::Hat      ? static_cast<const ShopDataVesmar*>(defaultHat)
                                   : type == InventoryTypeVesmar::Weapon ? static_cast<const ShopDataVesmar*>(defaultWeapon)
                                                                         : static_cast<const ShopDataVesmar*>(defaultSkin);
  return Preferences().GetString(Keys::SELECTED_SKIN + TypeName(type), fallback ? fallback->ID : "");
}

ShopDataVesmar* DataManagerVesmar::CurrentInventory(InventoryTypeVesmar type) const {
  const std::string id = SelectedEquipmentID(type);
  // Weapons are looked up in the weapon list, other types in their shop list.
  if (type == InventoryTypeVesmar::Weapon) {
    if (!listWeaponData) return nullptr;
    for (auto* w : listWeaponData->listWeapon)
      if (w && w->ID == id) return w;
    // An unknown ID is reported once and gives null; the default is not put in its place and the
    // stored selection stays as it is.
    ReportBadKey(Keys::SELECTED_SKIN + TypeName(type), "names \"" + id + "\", no weapon of the catalogue; nothing equipped");
    return nullptr;
  }
  auto* list = GetListShopData(type);
  if (!list) return nullptr;
  for (auto* item : list->datas)
    if (item && item->ID == id) return item;
  ReportBadKey(Keys::SELECTED_SKIN + TypeName(type), "names \"" + id + "\", no item of the catalogue; nothing equipped");
  return nullptr;
}

void DataManagerVesmar::WatchSkin(ShopDataVesmar* data) {
  if (!data) return;
  const std::string key = Keys::NUM_WATCH_SKIN + TypeName(data->Type) + data->ID;
  const int32_t watched = Saturated(int64_t{NumWatchSkin(data)} + 1);
  Preferences().SetInt(key, watched);
  // With NumWatch 3, the first two videos only raise the count and the third unlocks and equips
  // the item. A NumWatch of 0 or 1 unlocks on the first.
  if (watched >= data->NumWatch) UnLockSkin(data);
}

// A missing, non-numeric or negative count reads as 0, so WatchSkin starts again from 1 and
// overwrites the bad value.
int32_t DataManagerVesmar::NumWatchSkin(const ShopDataVesmar* data) const {
  if (!data) return 0;
  const std::string key = Keys::NUM_WATCH_SKIN + TypeName(data->Type) + data->ID;
  const std::optional<int32_t> stored = StoredInt(key, "0");
  if (!stored) return 0;
  if (*stored < 0) {
    ReportBadKey(key, "holds " + std::to_string(*stored) + ", below 0; read as 0");
    return 0;
  }
  return *stored;
}

ShopDataVesmar* DataManagerVesmar::GetRandomBestPrizeLocked() {
  const int r = Random::Range(0, 100);
  // r runs from 0 to 99: 15 to 99 picks skins (85 in 100), 0 to 14 picks hats (15 in 100).
  auto* list = GetListShopData(r > 14 ? InventoryTypeVesmar::Skin : InventoryTypeVesmar::Hat);
  if (!list) return nullptr;
  std::vector<ShopDataVesmar*> locked;
  for (auto* item : list->datas)
    if (item && !IsUnLockSkin(item)) locked.push_back(item);
  // The draw below starts at position 2, so it needs three locked items. The first two locked
  // items in shop order are passed over: with 5 locked, the prize is at 2, 3 or 4.
  if (locked.size() < 3) return nullptr;
  ShopDataVesmar* prize = locked[static_cast<size_t>(Random::Range(2, static_cast<int>(locked.size())))];
  SetCurrentRewardSkinID(prize->ID);
  return prize;
}

bool DataManagerVesmar::IsUnlockMap(const MapDataVesmar* map) const {
  if (!map) return false;
  // DefaultUnlock only answers while the map has no stored flag; once one is written, the flag
  // decides.
  return PlayerPrefsExtension::GetBool(Keys::IS_UNLOCK_MAP + map->ID, map->DefaultUnlock);
}

void DataManagerVesmar::UnlockMap(const MapDataVesmar* map) {
  if (!map) return;
  // Counted without a check, so call this only for a map that is still locked; otherwise
  // numMapUnlock is one too high until the next CalculateNumMapUnlock.
  ++numMapUnlock;
  LogEventManager::Send("Unlock_Map", {{"map", map->ID}});
  PlayerPrefsExtension::SetBool(Keys::IS_UNLOCK_MAP + map->ID, true);
}

void DataManagerVesmar::CalculateNumMapUnlock() {
  // Starts from 0, so it can be run again at any time. IsUnlockMap answers false for a null entry.
  numMapUnlock = 0;
  if (!mapDatas) return;
  for (auto* map : mapDatas->Datas)
    if (IsUnlockMap(map)) ++numMapUnlock;
}

bool DataManagerVesmar::IsMapMissionComplete(const MapDataVesmar* map, int questId) const {
  if (!map) return false;
  // The key ends in the mission's position, so reordering a map's missions would hand saved
  // completion to a different mission.
  return PlayerPrefsExtension::GetBool(Keys::IS_QUEST_COMPLETE + map->ID + Number(questId), false);
}

void DataManagerVesmar::MapMissionComplete(const MapDataVesmar* map, int questId) {
  if (!map) return;
  LogEventManager::Send("Mission_Complete", {{"map", map->ID}, {"mission", int64_t{questId}}});
  // Raised without looking at the stored flag; CheckPassNewMissionNum tests IsMapMissionComplete
  // first, and other callers need to as well.
  ++totalNumQuest;
  PlayerPrefsExtension::SetBool(Keys::IS_QUEST_COMPLETE + map->ID + Number(questId), true);
}

void DataManagerVesmar::CalculateTotalNumQuest() {
  if (!mapDatas) return;
  for (auto* map : mapDatas->Datas) {
    if (!map) continue;
    for (size_t i = 0; i < map->Missions.size(); ++i)
      if (IsMapMissionComplete(map, static_cast<int>(i))) ++totalNumQuest;
  }
}

int32_t DataManagerVesmar::GetMapMissionNum(const MapDataVesmar* map, int questId) const {
  if (!map) return 0;
  return StoredCount(Keys::QUEST_NUM + map->ID + Number(questId), 0);
}

void DataManagerVesmar::SetupMapMissionNum(const MapDataVesmar* map, int questId, int32_t curNum) {
  if (!map) return;
  Preferences().SetInt(Keys::QUEST_NUM + map->ID + Number(questId), curNum);
}

void DataManagerVesmar::UpdateMapMissionNum(const MapDataVesmar* map, int questId, int32_t addNum) {
  // Added in 64 bits and kept within 0 and INT32_MAX: a count of 3 with addNum -5 becomes 0. A
  // null map reads as 0 and is then ignored by SetupMapMissionNum.
  SetupMapMissionNum(map, questId, Saturated(int64_t{GetMapMissionNum(map, questId)} + addNum));
}

void DataManagerVesmar::ResetMapMissionNum(const MapDataVesmar* map, int questId) {
  if (!map) return;
  // Deleting the key makes the count read as 0 again; the completion flag has its own key and
  // stays.
  Preferences().DeleteKey(Keys::QUEST_NUM + map->ID + Number(questId));
}

void DataManagerVesmar::CheckPassNewMissionNum() {
  if (!mapDatas) return;
  for (auto* map : mapDatas->Datas) {
    if (!map) continue;
    for (size_t i = 0; i < map->Missions.size(); ++i) {
      const int questId = static_cast<int>(i);
      const int32_t need = map->Missions[i].NumNeed;
      // With a need of 10, a stored 9 is skipped, while 12 is cut to 10 and completed. A need of 0
      // is met at once. Missions already complete are skipped, so they are not counted or logged
      // twice.
      if (IsMapMissionComplete(map, questId) || GetMapMissionNum(map, questId) < need) continue;
      SetupMapMissionNum(map, questId, need);
      MapMissionComplete(map, questId);
    }
  }
}

void DataManagerVesmar::StartPlayMap(const MapDataVesmar* map) {
  if (!map) return;
  const std::string key = Keys::NUM_PLAY_MAP + map->ID;
  Preferences().SetInt(key, Saturated(int64_t{StoredCount(key, 0)} + 1));
}

int32_t DataManagerVesmar::GetNumStartPlayMap(const MapDataVesmar* map) const {
  if (!map) return 0;
  return StoredCount(Keys::NUM_PLAY_MAP + map->ID, 0);
}

bool DataManagerVesmar::IsClaimedRewardAt(int day) const {
  return PlayerPrefsExtension::GetBool(PlayerPrefsKeys::IS_CLAIM_REWARD_AT + Number(day), false);
}

// Writes the flag only; the caller grants the reward and saves, as ClaimEarliestDailyReward does.
void DataManagerVesmar::ClaimRewardAt(int day) {
  PlayerPrefsExtension::SetBool(PlayerPrefsKeys::IS_CLAIM_REWARD_AT + Number(day), true);
}

bool DataManagerVesmar::CanRewardDaily() const {
  if (!dailyRewardDatas) return false;
  const int cells = static_cast<int>(dailyRewardDatas->Datas.size());
  const int open = CurrentDailyRewardDay();
  // The same walk as in RewardsVesmar::ClaimEarliestDailyReward, so true here means a claim will
  // find a cell. Change the two together.
  for (int day = 0; day < cells && day < open; ++day)
    if (!IsClaimedRewardAt(day)) return true;
  return false;
}

void DataManagerVesmar::CheckNewDay() {
  const DateTime now = DateTime::Now();
  // A bad stored date comes back as now, which is not a day after itself, so it opens no cell. A
  // longer absence still opens a single one: after five days away, 2 becomes 3.
  if (DateTimeExtension::IsDayAfter(now, CheckedStoredDate(PlayerPrefsKeys::LAST_TIME_LOGIN, now))) {
    SetCurrentDailyRewardDay(CurrentDailyRewardDay() + 1);
    ResetDailyQuest();
  }
  // Outside the if, so a login on the same day moves the date forward too.
  SetLastTimeLogin(now);
  Preferences().Save();  // the new cell and the date are one step on disk
}

void DataManagerVesmar::ResetDailyQuest() {
  if (!dailyQuestDatas) return;
  for (auto* quest : dailyQuestDatas->Datas)
    if (quest) quest->ResetQuest();
  Preferences().Save();
}

// True while a finished quest waits to be claimed; claimed ones no longer count.
bool DataManagerVesmar::HasCompletedQuest() const {
  if (!dailyQuestDatas) return false;
  for (auto* quest : dailyQuestDatas->Datas)
    if (quest && quest->IsCompleted() && !quest->IsClaimed()) return true;
  return false;
}

bool DataManagerVesmar::CheckCanShowRate() const {
  const int32_t n = RemoteConfigManager::ReadInt(REMOTE_RATE_MIN_MAPS, 0);
  // A missing entry reads as 0 and turns the question off. With n = 5 it is allowed from the fifth
  // unlocked map on, counting maps unlocked by default.
  return n > 0 && numMapUnlock >= n;
}
