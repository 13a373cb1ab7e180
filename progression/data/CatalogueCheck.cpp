/*
 * Runs one pass over the game's records and turns what it finds into text lines. CheckCatalogue
 * reads the store object's names from the main scene, fetches records through Checker::Expect and
 * hands them to the Check functions, which add rule breaks to a local list. Two results pass
 * between steps and fix their order: shopIds is filled by the shop lists and weapons before the
 * store's defaults are looked up in it, and largestAlly comes from the maps before the bot names
 * are counted. Scene problems are put out first, then those met while loading records, then the
 * rule breaks.
 */
#include "progression/data/CatalogueCheck.h"

#include <algorithm>
#include <functional>
#include <filesystem>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/resources.h"
#include "platform/scene_loading.h"
#include "progression/data/BotNameDataVesmar.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/data/DailyRewardDatasVesmar.h"
#include "progression/data/DataAssets.h"
#include "progression/data/HatDataVesmar.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/data/ProgressAvatarVesmar.h"
#include "progression/data/SkinDataVesmar.h"
#include "progression/data/SpinRewardDataVesmar.h"

namespace {

// What the store's object in the main scene names.
struct StoreConfig {
  std::string file;  // the scene file, for messages
  // Bare names, not paths: CheckCatalogue puts "Data/" before a shop list,
  // "Data/CharacterData/Ghost/" before a ghost and "Data/CharacterData/NBGhost/" before a seeker.
  std::vector<std::string> shopLists, ghosts, seekers;
  std::map<std::string, std::string> references;  // field -> asset path
};

// False only when the scene or the store object cannot be found. A field of the wrong shape adds a
// problem but still gives true, so the caller goes on with whatever could be read.
bool ReadStoreConfig(StoreConfig& config, std::vector<std::string>& problems) {
  // Scene 0 is the main scene; CheckMaps therefore counts map scenes from 1.
  config.file = "Scenes/" + SceneManager::SceneFile(0);
  JsonPtr scene = Resources::LoadJson(config.file);
  if (!scene) {
    problems.push_back(config.file + ": the main scene is missing or not JSON");
    return false;
  }
  // Points into the tree that scene owns, so it is used only while scene is alive; config receives
  // copies of the strings.
  const Json* store = nullptr;
  // A std::function, because the lambda has to call itself for the children. The search is depth
  // first, and once an object with the store is found every later call returns at once.
  std::function<void(const Json&)> walk = [&](const Json& object) {
    if (store || !object.is_object()) return;
    if (auto c = object.find("components"); c != object.end() && c->is_array())
      for (auto& component : *c)
        if (component.is_object() && component.value("type", "") == "DataManagerVesmar") store = &component;
    if (auto ch = object.find("children"); ch != object.end() && ch->is_array())
      for (auto& child : *ch) walk(child);
  };
  if (auto objects = scene->find("objects"); objects != scene->end() && objects->is_array())
    for (auto& o : *objects) walk(o);
  if (!store) {
    problems.push_back(config.file + ": DataManagerVesmar: no object carries the store");
    return false;
  }
  // A missing field leaves the list empty without a problem. One bad element does not lose the
  // others: ["A", 3, "B"] yields A and B plus one problem line.
  auto names = [&](const char* field, std::vector<std::string>& out) {
    auto it = store->find(field);
    if (it == store->end()) return;
    if (!it->is_array()) {
      problems.push_back(config.file + ": DataManagerVesmar." + field + ": expected a list of names");
      return;
    }
    for (auto& n : *it)
      if (n.is_string()) out.push_back(n.get<std::string>());
      else problems.push_back(config.file + ": DataManagerVesmar." + field + ": expected a list of names");
  };
  names("shopDatasResourcesName", config.shopLists);
  names("listGhostModelDataResourcesName", config.ghosts);
  names("nextBotGhostModelDataResourcesNames", config.seekers);
  // Unlike the name lists, these six fields are required. One that is absent or not a string gets
  // no entry in references, and the later checks skip it instead of reporting it again.
  for (const char* field : {"defaultSkin", "defaultHat", "defaultWeapon", "listBoosterData", "dailyRewardDatas",
                            "galleryCharacterData"}) {
    auto it = store->find(field);
    if (it == store->end() || !it->is_string())
      problems.push_back(config.file + ": DataManagerVesmar." + field + ": not set");
    else
      config.references[field] = it->get<std::string>();
  }
  return true;
}

// Holds a reference to the caller's list, so that list must outlive the Checker.
class Checker {
 public:
  explicit Checker(std::vector<std::string>& problems) : problems(problems) {}

  // Gives lines such as "Data/ListMapData.json: Datas[0].ID: empty".
  void Problem(const std::string& file, const std::string& field, const std::string& message) {
    problems.push_back(file + ": " + field + ": " + message);
  }
  // The asset at path, reported under `file: field` when it is missing or of another kind.
  template <class T> T* Expect(const std::string& path, const std::string& file, const std::string& field,
                               const char* kind) {
    DataAsset* asset = DataAssets::Load(path);
    if (!asset) {
      if (DataAssets::Exists(path)) return nullptr;  // the file's own problems say why
      Problem(file, field, "no record at " + path);
      return nullptr;
    }
    // The loader returns the base type; the cast gives null for a record of another class. Callers
    // thus get the right kind or null, with the reason for null already reported, and need just
    // one null test.
    T* typed = dynamic_cast<T*>(asset);
    if (!typed) Problem(file, field, path + " is not a " + kind);
    return typed;
  }

  std::vector<std::string>& problems;
};

// The index counts from 0, as in the JSON array: ItemField("Datas", 2) is "Datas[2]".
std::string ItemField(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

// Declared ahead because CheckMaps uses it for a map's boss.
void CheckCharacter(Checker& c, const std::string& path, const CharacterDataVesmar* d);

// Raises largestAlly to the highest NumOfAlly among the maps in Normal mode: allies of 3, 5 and 4
// leave 5. With no map list it stays as it was, and nothing is added here since Expect has dealt
// with the failure.
void CheckMaps(Checker& c, ListMapDataVesmar* maps, int& largestAlly) {
  const std::string file = "Data/ListMapData.json";
  if (!maps) return;
  if (maps->Datas.size() < 2) c.Problem(file, "Datas", "needs at least 2 maps (position 1 is the background map)");
  std::set<std::string> ids;
  std::set<int> scenes;
  int openAtStart = 0;
  const int sceneCount = SceneManager::SceneCount();
  for (size_t i = 0; i < maps->Datas.size(); ++i) {
    const MapDataVesmar* m = maps->Datas[i];
    const std::string at = ItemField("Datas", i);
    // Empty entries are skipped but still counted by i, so the reported positions match the list.
    if (!m) continue;
    // insert fails when the ID is already present, so the line names the later duplicate, not the
    // first holder.
    if (m->ID.empty()) c.Problem(file, at + ".ID", "empty");
    else if (!ids.insert(m->ID).second) c.Problem(file, at + ".ID", "\"" + m->ID + "\" is used twice");
    // With 4 scenes the accepted values are 1 to 3. Accepted ones are remembered for the coverage
    // test after the loop.
    if (m->SceneId <= 0 || m->SceneId >= sceneCount)
      c.Problem(file, at + ".SceneId", std::to_string(m->SceneId) + " is not a map scene of Scenes/scenes.json");
    else
      scenes.insert(m->SceneId);
    if (m->DefaultUnlock) ++openAtStart;
    if (!m->HomeIcon) c.Problem(file, at + ".HomeIcon", "no picture");
    // Bot counts matter only in Normal mode; maps of other modes neither need them nor raise
    // largestAlly.
    if (m->PlayMode == GameplayModeNextbot::Normal) {
      largestAlly = std::max(largestAlly, m->NumOfAlly);
      if (m->NumOfEnemy < 1) c.Problem(file, at + ".NumOfEnemy", "a Seeker match on this map would have no Hider bot");
      if (m->NumOfAlly < 1) c.Problem(file, at + ".NumOfAlly", "a Seeker match on this map would have no Seeker bot");
    }
    if (m->Missions.empty()) c.Problem(file, at + ".Missions", "a map needs missions to count towards unlocks");
    // The branches split the cases: -5 is a bad price, 0 with DefaultUnlock passes, and 0 without
    // it is reported because the map would be open from the start.
    if (m->CoinUnlockPrice < 0)
      c.Problem(file, at + ".CoinUnlockPrice", std::to_string(m->CoinUnlockPrice) + ": a price cannot be below 0");
    else if (m->CoinUnlockPrice == 0 && !m->DefaultUnlock)
      c.Problem(file, at + ".CoinUnlockPrice",
                "missing or 0 on a map that is not DefaultUnlock: it would open at once (set DefaultUnlock instead)");
    // A boss is optional. Its file name is built from its own assetPath, so its problems point at
    // the character's file and not at the map list.
    if (m->BossData) CheckCharacter(c, m->BossData->assetPath, m->BossData);
    for (size_t k = 0; k < m->Missions.size(); ++k)
      if (m->Missions[k].NumNeed <= 0)
        c.Problem(file, at + ".Missions[" + std::to_string(k) + "].NumNeed", "must be above 0");
  }
  if (openAtStart == 0) c.Problem(file, "Datas", "no map has DefaultUnlock: a new player could not play");
  // The reverse of the SceneId test: each map scene needs a record. With 4 scenes and records for
  // 1 and 3, scene 2 is reported.
  for (int scene = 1; scene < sceneCount; ++scene)
    if (!scenes.count(scene))
      c.Problem(file, "Datas", "no map record for scene " + std::to_string(scene) + " (" + SceneManager::SceneFile(scene) + ")");
}

// The caller passes a list that is not null. ids maps a type and ID to the file that first used
// them and is shared by all shop lists, so clashes between files are found too.
void CheckShopList(Checker& c, const std::string& file, ListShopDataVesmar* list, std::map<std::string, std::string>& ids) {
  for (size_t i = 0; i < list->datas.size(); ++i) {
    const ShopDataVesmar* item = list->datas[i];
    if (!item) continue;
    const std::string at = ItemField("datas", i);
    if (item->ID.empty()) c.Problem(file, at + ".ID", "empty");
    // The type is part of the key, so a skin and a hat may have the same ID while two skins may
    // not.
    const std::string key = ToString(item->Type) + "/" + item->ID;
    // emplace leaves an existing entry alone, so it->second still names the file that used the ID
    // first.
    if (auto [it, fresh] = ids.emplace(key, file); !fresh)
      c.Problem(file, at + ".ID", "\"" + item->ID + "\" is already a " + ToString(item->Type) + " ID in " + it->second);
    if (!item->Avatar) c.Problem(file, at + ".Avatar", "no picture");
    if (item->Price < 0) c.Problem(file, at + ".Price", std::to_string(item->Price) + ": a price cannot be below 0");
    if (item->NumWatch < 0) c.Problem(file, at + ".NumWatch", std::to_string(item->NumWatch) + ": cannot be below 0");
  }
}

// The most extra weapon parts any model template carries (ModelRendererVesmar.extraRenderers).
int MostWeaponExtras() {
  namespace fs = std::filesystem;
  // Stays 0 when no template has such parts. Templates with 3, 5 and 0 parts give 5, which makes 0
  // to 4 the valid part numbers.
  int most = 0;
  // Reads the raw JSON and visits children too, since the component may sit at any depth of a
  // template.
  std::function<void(const Json&)> walk = [&](const Json& object) {
    if (!object.is_object()) return;
    if (auto c = object.find("components"); c != object.end() && c->is_array())
      for (auto& component : *c)
        if (component.is_object() && component.value("type", "") == "ModelRendererVesmar")
          if (auto e = component.find("extraRenderers"); e != component.end() && e->is_array())
            most = std::max(most, static_cast<int>(e->size()));
    if (auto ch = object.find("children"); ch != object.end() && ch->is_array())
      for (auto& child : *ch) walk(child);
  };
  // Opening and stepping the iterator report through ec instead of throwing: with no Templates
  // folder the loop does not run and the result is 0.
  std::error_code ec;
  const fs::path root = fs::path(Resources::Root());
  for (auto it = fs::recursive_directory_iterator(root / "Templates", ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") {
      // Made relative to the resources root, with forward slashes on every platform, the form in
      // which LoadJson is given its paths here.
      std::string rel = fs::relative(it->path(), root, ec).generic_string();
      if (JsonPtr j = Resources::LoadJson(rel)) walk(*j);
    }
  return most;
}

// ids arrives filled by the shop lists, so a weapon also clashes with a Weapon item sold there.
// The weapons' own IDs are added to it for the later test of the default weapon.
void CheckWeapons(Checker& c, ListWeaponDataVesmar* weapons, std::map<std::string, std::string>& ids) {
  const std::string file = "Data/ListWeaponModelData.json";
  if (!weapons) return;
  bool botWeapon = false;
  // Worked out once before the loop, because it reads every template file.
  const int extras = MostWeaponExtras();
  for (size_t i = 0; i < weapons->listWeapon.size(); ++i) {
    const WeaponDataVesmar* w = weapons->listWeapon[i];
    if (!w) continue;
    const std::string at = ItemField("listWeapon", i);
    if (w->Type != InventoryTypeVesmar::Weapon) c.Problem(file, at + ".Type", "a weapon must have Type 2 (Weapon)");
    // The literal prefix must equal ToString(InventoryTypeVesmar::Weapon) plus a slash: the shop
    // lists and the default weapon build their keys that way.
    if (auto [it, fresh] = ids.emplace("Weapon/" + w->ID, file); !fresh)
      c.Problem(file, at + ".ID", "\"" + w->ID + "\" is already a Weapon ID in " + it->second);
    // One weapon that bots can use is enough, so this is gathered over the list and judged after
    // the loop.
    botWeapon = botWeapon || w->BotCanUse;
    if (w->FireRate <= 0) c.Problem(file, at + ".FireRate", "must be above 0");
    if (w->BulletNum <= 0) c.Problem(file, at + ".BulletNum", "must be at least 1");
    if (w->Damage <= 0) c.Problem(file, at + ".Damage", "must be above 0");
    if (!w->ItemTemplate.IsSet()) c.Problem(file, at + ".ItemTemplate", "no pick-up template");
    if (!w->AttackClip) c.Problem(file, at + ".AttackClip", "no sound");
    if (w->Price < 0) c.Problem(file, at + ".Price", std::to_string(w->Price) + ": a price cannot be below 0");
    if (w->NumWatch < 0) c.Problem(file, at + ".NumWatch", std::to_string(w->NumWatch) + ": cannot be below 0");
    // The numbers index the models' extra parts from 0: with extras at 5, part 4 passes while 5
    // and -1 are reported.
    for (size_t k = 0; k < w->TurnOnItemId.size(); ++k)
      if (int id = w->TurnOnItemId[k]; id < 0 || id >= extras)
        c.Problem(file, at + ".TurnOnItemId[" + std::to_string(k) + "]",
                  "no weapon part " + std::to_string(id) + " (the models carry parts 0 to " + std::to_string(extras - 1) + ")");
  }
  if (!botWeapon) c.Problem(file, "listWeapon", "no weapon has BotCanUse: Hider bots would have none");
}

// path has no extension, as the loader expects; it is added for the messages. A null record is
// passed in straight from Expect, which has already handled it, so it is ignored here.
void CheckCharacter(Checker& c, const std::string& path, const CharacterDataVesmar* d) {
  if (!d) return;
  const std::string file = path + ".json";
  if (!d->FullBodyTemplate.IsSet()) c.Problem(file, "FullBodyTemplate", "no model template");
  if (!d->ArmTemplate.IsSet()) c.Problem(file, "ArmTemplate", "no arm template");
  if (!d->FullBodyAvatar) c.Problem(file, "FullBodyAvatar", "no picture");
  if (d->HP <= 0) c.Problem(file, "HP", "must be above 0");
  if (d->Size <= 0) c.Problem(file, "Size", "must be above 0");
}

// Only ShopItem and Coin rewards have a rule; the other types pass unchecked.
void CheckReward(Checker& c, const std::string& file, const std::string& at, const RewardDataVesmar& r) {
  if (r.Type == RewardTypeNextBot::ShopItem && !r.ShopReward) c.Problem(file, at + ".ShopReward", "a ShopItem reward names no item");
  if (r.Type == RewardTypeNextBot::Coin && r.value <= 0) c.Problem(file, at + ".value", "a Coin reward must give coins");
}

// A weighted table whose weights (of the coin slots, on the wheel) are all zero or negative can
// give nothing: at run time it grants nothing.
void CheckWeights(Checker& c, const std::string& file, const SpinRewardDataVesmar& table, bool coinSlotsOnly) {
  // Returns at the first weight that can be drawn, so the problem is added only when there is
  // none. Take weights 0 and -3 on coins and 20 on a shop item: the table passes in general but
  // fails with coinSlotsOnly.
  for (const auto& entry : table.ListReward)
    if (entry.Percent > 0 && (!coinSlotsOnly || entry.Type == RewardTypeNextBot::Coin)) return;
  c.Problem(file, "ListReward", coinSlotsOnly ? "no coin slot has a positive Percent: the wheel can give nothing"
                                              : "no entry has a positive Percent: the table can give nothing");
}

// Every record file below Data/ is loaded, so one that no list reaches is still checked. Data/Ads/
// holds the ad network's settings and cards, which are not records (the content check reads them).
void LoadEveryDataFile() {
  namespace fs = std::filesystem;
  // As with the templates, a missing Data folder ends the walk quietly through ec.
  std::error_code ec;
  const fs::path root = fs::path(Resources::Root());
  std::vector<std::string> paths;
  for (auto it = fs::recursive_directory_iterator(root / "Data", ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") {
      std::string rel = fs::relative(it->path(), root, ec).generic_string();
      // rfind from position 0 is a test for a prefix. The closing slash limits it to the folder
      // itself, so a file such as "Data/AdsExtra.json" would still be loaded.
      if (rel.rfind("Data/Ads/", 0) == 0) continue;
      // Drops the five characters of ".json", since Load takes paths without it:
      // "Data/BotNameData.json" becomes "Data/BotNameData".
      paths.push_back(rel.substr(0, rel.size() - 5));
    }
  // A directory walk has no fixed order; sorting keeps the order of the report the same from run
  // to run.
  std::sort(paths.begin(), paths.end());
  // The returned record is not needed: loading is done for the problems it records in DataAssets.
  for (auto& p : paths) DataAssets::Load(p);
}

}  // namespace

bool CheckCatalogue(std::vector<std::string>& problems) {
  // The caller's list may already hold lines. The result compares sizes with this one, so only
  // lines added here make it false.
  const size_t before = problems.size();
  DataAssets::Clear();  // a fresh catalogue, so every problem is met (and reported) again
  StoreConfig config;
  // A failure does not end the check, because many records have fixed paths. It only silences the
  // complaints about missing seekers and shop lists, which would merely repeat that the store was
  // not found.
  const bool haveStore = ReadStoreConfig(config, problems);
  // Rule breaks wait here so that they can follow the loader's problems in the output.
  std::vector<std::string> found;
  Checker fc(found);

  int largestAlly = 0;
  // Records at fixed paths are named by no other record, so a missing one is reported under its
  // own file and "type". Those listed by the store are reported under the scene field that names
  // them.
  auto* maps = fc.Expect<ListMapDataVesmar>("Data/ListMapData", "Data/ListMapData.json", "type", "ListMapDataVesmar");
  CheckMaps(fc, maps, largestAlly);
  for (auto& n : config.ghosts) {
    const std::string path = "Data/CharacterData/Ghost/" + n;
    CheckCharacter(fc, path, fc.Expect<CharacterDataVesmar>(path, config.file, "DataManagerVesmar.listGhostModelDataResourcesName", "CharacterDataVesmar"));
  }
  if (haveStore && config.seekers.empty())
    fc.Problem(config.file, "DataManagerVesmar.nextBotGhostModelDataResourcesNames", "no seeker characters");
  for (auto& n : config.seekers) {
    const std::string path = "Data/CharacterData/NBGhost/" + n;
    CheckCharacter(fc, path, fc.Expect<CharacterDataVesmar>(path, config.file, "DataManagerVesmar.nextBotGhostModelDataResourcesNames", "CharacterDataVesmar"));
  }
  std::map<std::string, std::string> shopIds;
  std::set<InventoryTypeVesmar> shopTypes;
  for (auto& n : config.shopLists) {
    const std::string path = "Data/" + n;
    if (auto* list = fc.Expect<ListShopDataVesmar>(path, config.file, "DataManagerVesmar.shopDatasResourcesName", "ListShopDataVesmar")) {
      // A repeated type is reported, yet its items are still checked and their IDs still
      // collected.
      if (!shopTypes.insert(list->Type).second)
        fc.Problem(path + ".json", "Type", "a second " + ToString(list->Type) + " shop list (only the first is used)");
      CheckShopList(fc, path + ".json", list, shopIds);
    }
  }
  // Weapons are not asked for here, as they come from their own list at a fixed path.
  if (haveStore)
    for (auto type : {InventoryTypeVesmar::Skin, InventoryTypeVesmar::Hat})
      if (!shopTypes.count(type))
        fc.Problem(config.file, "DataManagerVesmar.shopDatasResourcesName", "no " + ToString(type) + " shop list");
  // Has to run between the shop lists and the default-item checks, since it both reads and extends
  // shopIds.
  auto* weapons = fc.Expect<ListWeaponDataVesmar>("Data/ListWeaponModelData", "Data/ListWeaponModelData.json", "type", "ListWeaponDataVesmar");
  CheckWeapons(fc, weapons, shopIds);
  if (auto* quests = fc.Expect<ListDailyQuestDataVesmar>("Data/ListDailyQuestData", "Data/ListDailyQuestData.json", "type", "ListDailyQuestDataVesmar")) {
    if (quests->Datas.empty()) fc.Problem("Data/ListDailyQuestData.json", "Datas", "no daily quest");
    std::set<std::string> ids;
    for (size_t i = 0; i < quests->Datas.size(); ++i)
      if (auto* q = quests->Datas[i]) {
        if (!ids.insert(q->ID).second) fc.Problem("Data/ListDailyQuestData.json", ItemField("Datas", i) + ".ID", "\"" + q->ID + "\" is used twice");
        if (q->TotalProgress <= 0) fc.Problem("Data/ListDailyQuestData.json", ItemField("Datas", i) + ".TotalProgress", "must be above 0");
      }
  }
  if (auto* missions = fc.Expect<ListMissionDataVesmar>("Data/ListMissionData", "Data/ListMissionData.json", "type", "ListMissionDataVesmar")) {
    if (missions->Datas.empty()) fc.Problem("Data/ListMissionData.json", "Datas", "no match objective");
    // KillAll places nothing in the match, so it alone may go without a template.
    for (size_t i = 0; i < missions->Datas.size(); ++i)
      if (auto* m = missions->Datas[i]; m && m->MissionType != MissionTypeVesmar::KillAll && !m->MissionTemplate.IsSet())
        fc.Problem("Data/ListMissionData.json", ItemField("Datas", i) + ".MissionTemplate", "a collect or place objective needs its template");
  }
  if (auto* names = fc.Expect<BotNameDataVesmar>("Data/BotNameData", "Data/BotNameData.json", "type", "BotNameDataVesmar")) {
    const int count = static_cast<int>(names->BotName.size());
    // The tutorial sets a floor of 2. With largestAlly at 5, five names are needed; with 0, as
    // when the map list failed to load, still two.
    if (count < std::max(2, largestAlly))
      fc.Problem("Data/BotNameData.json", "BotName", std::to_string(count) + " names, but a map has " +
                 std::to_string(largestAlly) + " ally bots (and the tutorial needs 2)");
    std::set<std::string> seen;
    for (size_t i = 0; i < names->BotName.size(); ++i)
      if (!seen.insert(names->BotName[i]).second)
        fc.Problem("Data/BotNameData.json", ItemField("BotName", i), "\"" + names->BotName[i] + "\" is listed twice");
  }

  // Gives an empty string for a field that was not set, which the checks below take as a sign to
  // skip it.
  auto ref = [&](const char* field) -> std::string {
    auto it = config.references.find(field);
    return it == config.references.end() ? std::string() : it->second;
  };
  const std::string storeField = "DataManagerVesmar.";
  // typed is never read: its type alone tells the lambda which record class to expect, so the
  // callers pass a null pointer of that class.
  auto checkDefault = [&](const char* field, auto* typed, InventoryTypeVesmar type) {
    if (ref(field).empty()) return;
    using T = std::remove_pointer_t<decltype(typed)>;
    T* item = fc.Expect<T>(ref(field), config.file, storeField + field, type == InventoryTypeVesmar::Weapon ? "WeaponDataVesmar"
                                                                        : type == InventoryTypeVesmar::Skin ? "SkinDataVesmar" : "HatDataVesmar");
    // Loading is not enough: the default must also be in a list. A default weapon with ID "w1"
    // needs the key "Weapon/w1" in shopIds, or it is reported.
    if (item && !shopIds.count(ToString(type) + "/" + item->ID))
      fc.Problem(config.file, storeField + field, ref(field) + " is not in the " + ToString(type) + " list");
  };
  checkDefault("defaultSkin", static_cast<SkinDataVesmar*>(nullptr), InventoryTypeVesmar::Skin);
  checkDefault("defaultHat", static_cast<HatDataVesmar*>(nullptr), InventoryTypeVesmar::Hat);
  checkDefault("defaultWeapon", static_cast<WeaponDataVesmar*>(nullptr), InventoryTypeVesmar::Weapon);
  if (!ref("listBoosterData").empty())
    if (auto* boosters = fc.Expect<ListBoosterDataVesmar>(ref("listBoosterData"), config.file, storeField + "listBoosterData", "ListBoosterDataVesmar")) {
      if (boosters->listBooster.size() != 3)
        fc.Problem(ref("listBoosterData") + ".json", "listBooster", "needs the 3 boosters (Speed, Invisible, Scan)");
      for (size_t i = 0; i < boosters->listBooster.size(); ++i)
        if (auto* b = boosters->listBooster[i]; b && !b->ItemTemplate.IsSet())
          fc.Problem(ref("listBoosterData") + ".json", ItemField("listBooster", i) + ".ItemTemplate", "no pick-up template");
    }
  if (!ref("dailyRewardDatas").empty())
    if (auto* daily = fc.Expect<DailyRewardDatasVesmar>(ref("dailyRewardDatas"), config.file, storeField + "dailyRewardDatas", "DailyRewardDatasVesmar")) {
      if (daily->Datas.empty()) fc.Problem(ref("dailyRewardDatas") + ".json", "Datas", "no day in the daily-reward calendar");
      for (size_t i = 0; i < daily->Datas.size(); ++i)
        CheckReward(fc, ref("dailyRewardDatas") + ".json", ItemField("Datas", i), daily->Datas[i]);
    }
  if (!ref("galleryCharacterData").empty())
    CheckCharacter(fc, ref("galleryCharacterData"),
                   fc.Expect<CharacterDataVesmar>(ref("galleryCharacterData"), config.file, storeField + "galleryCharacterData", "CharacterDataVesmar"));
  // The wheel, the prize boxes and the level strip are optional: without the file there is no
  // problem, but a file that exists must follow the rules.
  if (DataAssets::Exists("Data/SpinRewardData"))
    if (auto* spin = fc.Expect<SpinRewardDataVesmar>("Data/SpinRewardData", "Data/SpinRewardData.json", "type", "SpinRewardDataVesmar")) {
      if (spin->ListReward.size() != 6) fc.Problem("Data/SpinRewardData.json", "ListReward", "the wheel has 6 slots");
      for (size_t i = 0; i < spin->ListReward.size(); ++i) {
        CheckReward(fc, "Data/SpinRewardData.json", ItemField("ListReward", i), spin->ListReward[i]);
        if (spin->ListReward[i].Percent < 0)
          fc.Problem("Data/SpinRewardData.json", ItemField("ListReward", i) + ".Percent",
                     std::to_string(spin->ListReward[i].Percent) + ": a weight cannot be below 0");
      }
      // Only coin slots count here, so a wheel with weight on shop items alone is still reported.
      CheckWeights(fc, "Data/SpinRewardData.json", *spin, true);
    }
  if (DataAssets::Exists("Data/PrizeBoxCoinData"))
    if (auto* boxes = fc.Expect<SpinRewardDataVesmar>("Data/PrizeBoxCoinData", "Data/PrizeBoxCoinData.json", "type", "SpinRewardDataVesmar")) {
      // An entry gets at most one line: its weight is looked at only once its type is right.
      for (size_t i = 0; i < boxes->ListReward.size(); ++i)
        if (boxes->ListReward[i].Type != RewardTypeNextBot::Coin)
          fc.Problem("Data/PrizeBoxCoinData.json", ItemField("ListReward", i) + ".Type", "a box holds coins (Type 1)");
        else if (boxes->ListReward[i].Percent < 0)
          fc.Problem("Data/PrizeBoxCoinData.json", ItemField("ListReward", i) + ".Percent",
                     std::to_string(boxes->ListReward[i].Percent) + ": a weight cannot be below 0");
      // All entries count, because the loop above already reports those that are not coins.
      CheckWeights(fc, "Data/PrizeBoxCoinData.json", *boxes, false);
    }
  if (DataAssets::Exists("Data/LevelProgressData"))
    if (auto* strip = fc.Expect<ListLevelSeasonVesmar>("Data/LevelProgressData", "Data/LevelProgressData.json", "type", "ListLevelSeasonVesmar")) {
      if (strip->Seasons.empty()) fc.Problem("Data/LevelProgressData.json", "Seasons", "no season on the level-progress strip");
      for (size_t i = 0; i < strip->Seasons.size(); ++i)
        if (strip->Seasons[i].Progresses.empty())
          fc.Problem("Data/LevelProgressData.json", ItemField("Seasons", i) + ".Progresses", "a season needs at least one step");
    }
  // Must come before DataAssets::Problems is read, or faults in files that no list reaches would
  // be left out of the report.
  LoadEveryDataFile();

  // Problems met while building records first, in the order met; then the rules above.
  for (auto& line : DataAssets::Problems()) problems.push_back(line);
  for (auto& line : found) problems.push_back(line);
  return problems.size() == before;
}
