/*
 * Turns JSON record files into typed data assets and keeps them, with their pictures and the list
 * of content problems, in one store. A load first looks its path up in the store; on a miss the
 * file goes to BuildInto, which finds the reader for the record's type, creates the record, and
 * lets that reader pull out its fields one by one. Inline records are built on the spot and stored
 * under the file's path plus "#" and a key. References by path are queued and resolved only once
 * the file's own records are stored. Bad content doesn't stop a load: it becomes a reported line,
 * and the field usually keeps its default.
 */
#include "progression/data/DataAssets.h"

#include <functional>
#include <map>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/audio.h"
#include "platform/log.h"
#include "progression/data/BotNameDataVesmar.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/data/DailyRewardDatasVesmar.h"
#include "progression/data/HatDataVesmar.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/data/PetDataVesmar.h"
#include "progression/data/ProgressAvatarVesmar.h"
#include "progression/data/SkinDataVesmar.h"
#include "progression/data/SpinRewardDataVesmar.h"

namespace {

// The keys of assets have no ".json": "Data/ListSkinData" is a whole file and
// "Data/ListSkinData#Red" a record inside it. The maps own the records and pictures, so a raw
// record pointer handed out lasts until the store is cleared. The less<> comparators allow
// look-ups by string_view without building a string.
struct Store {
  std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> assets;
  std::set<std::string, std::less<>> building;  // files being built (a reference loop is reported)
  std::map<std::string, ImagePtr, std::less<>> sprites;
  std::vector<std::string> problems;
  std::set<std::string> reported;
};
Store& S() {
  static Store s;
  return s;
}

// A line is recorded and logged once per distinct text. Files that fail are not remembered in
// assets, so a second Load tries them again and arrives here with the same line, which is then
// dropped.
void Report(const std::string& line) {
  if (!S().reported.insert(line).second) return;
  S().problems.push_back(line);
  Log::Error("[Data] " + line);
}

std::string StripJson(std::string_view path) {
  std::string p(path);
  // "Data/ListMapData.json" and "Data/ListMapData" become the same key. The size test leaves a
  // path that is nothing but ".json" as it is.
  if (p.size() > 5 && p.ends_with(".json")) p.resize(p.size() - 5);
  return p;
}

class Reader;
using ReadFn = void (*)(Reader&, DataAsset&);
// create makes an empty record and read fills it. The two must belong to the same record type,
// because the readers static_cast the DataAsset they are given without checking it.
struct AssetType {
  std::function<std::unique_ptr<DataAsset>()> create;
  ReadFn read;
};
const std::map<std::string, AssetType, std::less<>>& Types();

// Left undefined on purpose for other types: reading a pointer field whose record type has no
// entry below fails to compile. The name serves both in "is not a" messages and as the type of an
// inline record that states none.
template <class T> struct TypeName;
#define HIDEOUT_ASSET_NAME(T) \
  template <> struct TypeName<T> { static constexpr const char* value = #T; };
HIDEOUT_ASSET_NAME(DataAsset)
HIDEOUT_ASSET_NAME(ShopDataVesmar)
HIDEOUT_ASSET_NAME(SkinDataVesmar)
HIDEOUT_ASSET_NAME(HatDataVesmar)
HIDEOUT_ASSET_NAME(PetDataVesmar)
HIDEOUT_ASSET_NAME(WeaponDataVesmar)
HIDEOUT_ASSET_NAME(CharacterDataVesmar)
HIDEOUT_ASSET_NAME(BoosterDataVesmar)
HIDEOUT_ASSET_NAME(MapDataVesmar)
HIDEOUT_ASSET_NAME(MissionDataVesmar)
HIDEOUT_ASSET_NAME(DailyQuestDataVesmar)
HIDEOUT_ASSET_NAME(ProgressAvatarVesmar)
#undef HIDEOUT_ASSET_NAME

// Reads one JSON object into a record, reporting each bad field with its file and JSON path.
// References to other assets are bound after the whole file is built (they may point forward).
class Reader {
 public:
  // j and deferred are held by reference, so a Reader must not outlive the JSON it reads. Work put
  // into deferred runs after the Reader is gone and has to copy the strings it needs.
  Reader(std::string file, std::string filePath, std::string at, const Json& j,
         std::vector<std::function<void()>>& deferred)
      : file(std::move(file)), filePath(std::move(filePath)), at(std::move(at)), j(j), deferred(deferred) {}

  const std::string file;      // "Data/ListMapData.json"
  const std::string filePath;  // "Data/ListMapData"
  const std::string at;        // JSON path of this object, "" or "Datas[2]"
  const Json& j;
  std::vector<std::function<void()>>& deferred;

  // Gives the full JSON path for a message: with at "Datas[2]" and field "Price" it is
  // "Datas[2].Price", and at the top of the file just "Price".
  std::string Where(std::string_view field) const {
    return at.empty() ? std::string(field) : at + "." + std::string(field);
  }
  void Problem(std::string_view field, const std::string& message) const {
    Report(file + ": " + Where(field) + ": " + message);
  }
  // Marks the name as known even when the field is absent, which is what Finish relies on. A field
  // must therefore be fetched through here, or it is reported as unknown.
  const Json* Get(const char* name) {
    seen.insert(name);
    auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
  }

  // An absent field leaves out alone, so the default set in the record's class stands. A value of
  // the wrong kind is reported and leaves the default too. The other scalar overloads work the
  // same way.
  void Read(const char* name, bool& out) {
    if (auto* v = Get(name)) ReadValue(name, *v, out);
  }
  void Read(const char* name, int32_t& out) {
    if (auto* v = Get(name)) ReadValue(name, *v, out);
  }
  void Read(const char* name, float& out) {
    if (auto* v = Get(name)) ReadValue(name, *v, out);
  }
  void Read(const char* name, std::string& out) {
    if (auto* v = Get(name)) ReadValue(name, *v, out);
  }
  // An enumeration by its number; a number the enumeration does not name is refused (the
  // vocabulary spells a named value by its name and any other by its digits).
  template <class E> requires std::is_enum_v<E> void Read(const char* name, E& out) {
    int32_t n = static_cast<int32_t>(out);
    auto* v = Get(name);
    if (!v || !ReadValue(name, *v, n)) return;
    if (ToString(static_cast<E>(n)) == std::to_string(n)) {
      Problem(name, std::to_string(n) + " is not one of its values");
      return;
    }
    out = static_cast<E>(n);
  }
  void Read(const char* name, Vector3& out) {
    auto* v = Get(name);
    if (!v) return;
    // All three items are checked before any is used, so a list with one bad number leaves the
    // vector as it was rather than half written.
    if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() || !(*v)[2].is_number()) {
      Problem(name, "expected a list of 3 numbers");
      return;
    }
    out = Vector3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
  }
  void Read(const char* name, Prefab& out) {
    if (auto* v = Get(name)) ReadValue(name, *v, out);
  }
  void Read(const char* name, ImagePtr& out) {
    if (auto* v = Get(name)) ReadValue(name, *v, out);
  }
  void Read(const char* name, AudioClipPtr& out) {
    if (auto* v = Get(name)) ReadValue(name, *v, out);
  }
  template <class T> void Read(const char* name, T*& out) {
    if (auto* v = Get(name)) ReadPointer(name, *v, out, TypeName<T>::value);
  }
  template <class T> void ReadList(const char* name, std::vector<T>& out) {
    auto* v = Get(name);
    if (!v) return;
    if (!v->is_array()) {
      Problem(name, "expected a list");
      return;
    }
    out.clear();
    // The list takes the length of the JSON array before its items are read. A bad item is
    // reported as, say, "BaseDieClip[1]" and stays at its default value, so the items after it
    // keep their positions.
    out.resize(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
      std::string item = std::string(name) + "[" + std::to_string(i) + "]";
      ReadItem(item, (*v)[i], out[i]);
    }
  }
  // A list of assets whose items have no "type" default to defaultType.
  template <class T> void ReadAssetList(const char* name, std::vector<T*>& out, const char* defaultType) {
    auto* v = Get(name);
    if (!v) return;
    if (!v->is_array()) {
      Problem(name, "expected a list");
      return;
    }
    // The list must have its final length here and not be resized later: references by path are
    // bound after the file is built, through the address of each element. An item that can't be
    // resolved stays null, so users of the list must expect null entries.
    out.assign(v->size(), nullptr);
    for (size_t i = 0; i < v->size(); ++i)
      ReadPointer(std::string(name) + "[" + std::to_string(i) + "]", (*v)[i], out[i], defaultType);
  }
  // Calls each with a Reader for every object in the list and its index. The caller has to size
  // its own vector first, since each writes by index. An item that isn't an object is reported and
  // skipped, leaving the caller's element at that index as it was. count is the length of the JSON
  // list, skipped items included, or 0 when there is no list.
  template <class Fn> void ReadObjectList(const char* name, size_t& count, Fn&& each) {
    auto* v = Get(name);
    count = 0;
    if (!v) return;
    if (!v->is_array()) {
      Problem(name, "expected a list");
      return;
    }
    count = v->size();
    for (size_t i = 0; i < v->size(); ++i) {
      std::string item = Where(std::string(name) + "[" + std::to_string(i) + "]");
      if (!(*v)[i].is_object()) {
        // Goes to Report directly because item already holds the full path; Problem would put at
        // in front of it a second time.
        Report(file + ": " + item + ": expected an object");
        continue;
      }
      Reader sub(file, filePath, item, (*v)[i], deferred);
      each(sub, i);
      // Each sub-reader keeps its own set of seen names, so unknown fields inside list items are
      // found here and not by the outer Finish.
      sub.Finish();
    }
  }

  // Reports the fields no reader asked for (a misspelt field would otherwise be ignored).
  void Finish() {
    // "type" and "name" are exempt because BuildInto and ReadPointer read them straight from the
    // JSON without Get. Keys starting with "//" are allowed as notes in the file.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!seen.count(it.key()) && it.key() != "type" && it.key() != "name" && !it.key().starts_with("//"))
        Problem(it.key(), "unknown field");
  }

 private:
  bool ReadValue(std::string_view f, const Json& v, bool& out) {
    if (!v.is_boolean()) return Problem(f, "expected true or false"), false;
    out = v.get<bool>();
    return true;
  }
  bool ReadValue(std::string_view f, const Json& v, int32_t& out) {
    // A number written with a fraction is refused even when it is whole: 3.0 parses as a float,
    // not an integer.
    if (!v.is_number_integer()) return Problem(f, "expected a whole number"), false;
    // Read wide and refused when outside int32 (a cast would wrap 99999999999 into 1215752191).
    if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)
                               : v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
      return Problem(f, "whole number out of range (" + v.dump() + "; -2147483648 to 2147483647)"), false;
    out = static_cast<int32_t>(v.get<int64_t>());
    return true;
  }
  bool ReadValue(std::string_view f, const Json& v, float& out) {
    if (!v.is_number()) return Problem(f, "expected a number"), false;
    out = v.get<float>();
    return true;
  }
  bool ReadValue(std::string_view f, const Json& v, std::string& out) {
    if (!v.is_string()) return Problem(f, "expected a text"), false;
    out = v.get<std::string>();
    return true;
  }
  bool ReadValue(std::string_view f, const Json& v, Prefab& out) {
    if (v.is_null()) return out = Prefab{}, true;
    if (!v.is_string()) return Problem(f, "expected a template path"), false;
    std::string path = StripJson(v.get<std::string>());
    // A missing template is reported, but the path is stored all the same, unlike a missing
    // picture or sound, which leaves the field unchanged.
    if (!path.empty() && Resources::Resolve(path + ".json").empty())
      Problem(f, "no template at " + path);
    out = Prefab{path};
    return true;
  }
  bool ReadValue(std::string_view f, const Json& v, ImagePtr& out) {
    // Null and an empty path both mean "no picture" on purpose: the field is cleared and nothing
    // is reported. Sounds follow the same rule.
    if (v.is_null()) return out = nullptr, true;
    if (!v.is_string()) return Problem(f, "expected a picture path"), false;
    std::string path = v.get<std::string>();
    if (path.empty()) return out = nullptr, true;
    if (Resources::Resolve(path).empty()) return Problem(f, "no picture at " + path), false;
    out = DataAssets::LoadSprite(path);
    if (!out) Problem(f, "unreadable picture " + path);
    return out != nullptr;
  }
  bool ReadValue(std::string_view f, const Json& v, AudioClipPtr& out) {
    if (v.is_null()) return out = nullptr, true;
    if (!v.is_string()) return Problem(f, "expected a sound path"), false;
    std::string path = v.get<std::string>();
    if (path.empty()) return out = nullptr, true;
    if (Resources::Resolve(path).empty()) return Problem(f, "no sound at " + path), false;
    out = Audio().LoadClip(path);
    if (!out) Problem(f, "unreadable sound " + path);
    return out != nullptr;
  }
  // These overloads let ReadList choose the conversion from the element type. A list of another
  // element type needs an overload added here.
  void ReadItem(const std::string& f, const Json& v, int32_t& out) { ReadValue(f, v, out); }
  void ReadItem(const std::string& f, const Json& v, std::string& out) { ReadValue(f, v, out); }
  void ReadItem(const std::string& f, const Json& v, AudioClipPtr& out) { ReadValue(f, v, out); }

  template <class T>
  void ReadPointer(const std::string& f, const Json& v, T*& out, const char* defaultType) {
    out = nullptr;
    if (v.is_null()) return;
    const std::string where = Where(f);
    const std::string want = TypeName<T>::value;
    // May run long after this call, so it copies the strings. out is captured by reference and
    // names the field inside the record, or an element of its list; that memory must stay where it
    // is until the deferred calls have run.
    auto bind = [where, want, file = file, &out](DataAsset* asset, const std::string& path) {
      if (!asset) {
        Report(file + ": " + where + ": names no record (" + path + ")");
        return;
      }
      out = dynamic_cast<T*>(asset);
      if (!out) Report(file + ": " + where + ": " + path + " is not a " + want);
    };
    if (v.is_string()) {
      std::string path = StripJson(v.get<std::string>());
      // A "#name" alone names a record of this same file.
      if (path.starts_with("#")) path = filePath + path;
      deferred.push_back([bind, path] { bind(DataAssets::Load(path), path); });
      return;
    }
    if (!v.is_object()) {
      Problem(f, "expected a record path or an inline record");
      return;
    }
    std::string key;
    // The key is the name if there is one, else the ID, else the place in the file, such as
    // "Datas[2]". A record with both a name and an ID can be addressed only by its name.
    if (auto n = v.find("name"); n != v.end() && n->is_string()) key = n->get<std::string>();
    else if (auto id = v.find("ID"); id != v.end() && id->is_string()) key = id->get<std::string>();
    else key = where;
    std::string path = filePath + "#" + key;
    // Keys are shared by the whole file and not just one list, so two inline records in different
    // lists can't have the same name. The second is reported and its pointer stays null.
    if (S().assets.count(path)) {
      Problem(f, "a second record named " + key + " in this file");
      return;
    }
    // Passes on the same deferred list, so references inside nested records also wait until the
    // outermost record of the file is stored.
    DataAsset* built = BuildInto(path, file, filePath, where, v, defaultType, deferred);
    if (built) bind(built, path);
  }

 public:
  static DataAsset* BuildInto(const std::string& path, const std::string& file, const std::string& filePath,
                              const std::string& at, const Json& v, const char* defaultType,
                              std::vector<std::function<void()>>& deferred) {
    // Top-level files pass no default type, so they must state "type"; without it the look-up
    // fails and the file is reported. For inline records a stated type overrides the default of
    // the field.
    std::string type = defaultType ? defaultType : "";
    if (auto t = v.find("type"); t != v.end()) {
      if (!t->is_string()) {
        Report(file + ": " + (at.empty() ? "type" : at + ".type") + ": expected a text");
        return nullptr;
      }
      type = t->get<std::string>();
    }
    auto& types = Types();
    auto it = types.find(type);
    if (it == types.end()) {
      Report(file + ": " + (at.empty() ? "type" : at + ".type") + ": unknown record type \"" + type + "\"");
      return nullptr;
    }
    auto asset = it->second.create();
    asset->assetPath = path;
    if (auto n = v.find("name"); n != v.end() && n->is_string()) asset->name = n->get<std::string>();
    Reader r(file, filePath, at, v, deferred);
    it->second.read(r, *asset);
    r.Finish();
    DataAsset* raw = asset.get();
    // The record is stored only after its fields are read, so the inline records inside it enter
    // the store before it does. The map takes ownership; raw stays valid because moving the
    // unique_ptr doesn't move the record.
    S().assets[path] = std::move(asset);
    return raw;
  }

 private:
  std::set<std::string, std::less<>> seen;
};

// ---- field readers per record type ----

void ReadShop(Reader& r, ShopDataVesmar& d) {
  // Fields common to all shop items. The skin, hat, pet and weapon readers call this first and
  // then read their own.
  r.Read("ID", d.ID);
  r.Read("Type", d.Type);
  r.Read("UnlockType", d.UnlockType);
  r.Read("Price", d.Price);
  r.Read("NumWatch", d.NumWatch);
  r.Read("Avatar", d.Avatar);
}

void ReadReward(Reader& r, RewardDataVesmar& d) {
  r.Read("Type", d.Type);
  r.Read("ShopReward", d.ShopReward);
  r.Read("value", d.value);
}

template <class T> AssetType Make(ReadFn read) {
  // The record is deleted through a DataAsset pointer, which works because DataAsset has a virtual
  // destructor. The reader passed in must be one written for this same T.
  return AssetType{[] { return std::unique_ptr<DataAsset>(new T()); }, read};
}

const std::map<std::string, AssetType, std::less<>>& Types() {
  // Built on the first call and kept. To add a record type, give it an entry here, and a TypeName
  // as well if pointer fields are to refer to it.
  static const std::map<std::string, AssetType, std::less<>> types = {
      {"ShopDataVesmar", Make<ShopDataVesmar>([](Reader& r, DataAsset& a) { ReadShop(r, static_cast<ShopDataVesmar&>(a)); })},
      {"SkinDataVesmar", Make<SkinDataVesmar>([](Reader& r, DataAsset& a) {
         auto& d = static_cast<SkinDataVesmar&>(a);
         // Set before ReadShop so that a skin file may leave "Type" out; a Type given in the file
         // still replaces it. Hats do the same.
         d.Type = InventoryTypeVesmar::Skin;
         ReadShop(r, d);
         r.Read("SkinTurnOnId", d.SkinTurnOnId);
       })},
      {"HatDataVesmar", Make<HatDataVesmar>([](Reader& r, DataAsset& a) {
         auto& d = static_cast<HatDataVesmar&>(a);
         d.Type = InventoryTypeVesmar::Hat;
         ReadShop(r, d);
         r.Read("SkinTurnOnId", d.SkinTurnOnId);
       })},
      {"PetDataVesmar", Make<PetDataVesmar>([](Reader& r, DataAsset& a) {
         auto& d = static_cast<PetDataVesmar&>(a);
         ReadShop(r, d);
         r.Read("Model", d.Model);
       })},
      {"WeaponDataVesmar", Make<WeaponDataVesmar>([](Reader& r, DataAsset& a) {
         auto& d = static_cast<WeaponDataVesmar&>(a);
         ReadShop(r, d);
         r.Read("DisplayName", d.DisplayName);
         r.Read("IsMeele", d.IsMeele);
         r.Read("BotCanUse", d.BotCanUse);
         r.Read("CanBeRandom", d.CanBeRandom);
         r.Read("IsSpecial", d.IsSpecial);
         r.Read("ArmBulletStartPos", d.ArmBulletStartPos);
         r.Read("FullBulletStartPos", d.FullBulletStartPos);
         r.Read("BulletSpeed", d.BulletSpeed);
         r.Read("BulletNum", d.BulletNum);
         r.Read("AttackRange", d.AttackRange);
         r.Read("Damage", d.Damage);
         r.Read("FireRate", d.FireRate);
         r.Read("ReloadTime", d.ReloadTime);
         r.Read("ItemTemplate", d.ItemTemplate);
         r.ReadList("TurnOnItemId", d.TurnOnItemId);
         r.Read("FullBRunAnimation", d.FullBRunAnimation);
         // The path may be written with or without its ".json" ending, so both spellings are tried
         // before reporting. The text is kept either way.
         if (!d.FullBRunAnimation.empty() && Resources::Resolve(d.FullBRunAnimation + ".json").empty() &&
             Resources::Resolve(d.FullBRunAnimation).empty())
           r.Problem("FullBRunAnimation", "no animation set at " + d.FullBRunAnimation);
         r.Read("AttackClip", d.AttackClip);
         r.Read("ReloadClip", d.ReloadClip);
         r.Read("gunName", d.gunName);
         r.Read("gunType", d.gunType);
       })},
      {"CharacterDataVesmar", Make<CharacterDataVesmar>([](Reader& r, DataAsset& a) {
         auto& d = static_cast<CharacterDataVesmar&>(a);
         r.Read("DisplayName", d.DisplayName);
         r.Read("IsHuman", d.IsHuman);
         r.Read("FullBodyAvatar", d.FullBodyAvatar);
         r.Read("NewAvatar", d.NewAvatar);
         r.Read("FullBodyTemplate", d.FullBodyTemplate);
         r.Read("ArmTemplate", d.ArmTemplate);
         r.Read("HP", d.HP);
         r.Read("PlayerHPMultiply", d.PlayerHPMultiply);
         r.Read("BaseDamage", d.BaseDamage);
         r.Read("BaseAttackRange", d.BaseAttackRange);
         r.Read("HealNum", d.HealNum);
         r.Read("BaseAttackClip", d.BaseAttackClip);
         r.Read("BaseMoveClip", d.BaseMoveClip);
         r.ReadList("BaseDieClip", d.BaseDieClip);
         r.Read("TargetClip", d.TargetClip);
         r.Read("Size", d.Size);
       })},
      {"BoosterDataVesmar", Make<BoosterDataVesmar>([](Reader& r, DataAsset& a) {
         auto& d = static_cast<BoosterDataVesmar&>(a);
         r.Read("Type", d.Type);
         r.Read("ItemTemplate", d.ItemTemplate);
         r.Read("BoosterName", d.BoosterName);
         r.Read("BoosterIcon", d.BoosterIcon);
       })},
      {"MapDataVesmar", Make<MapDataVesmar>([](Reader& r, DataAsset& a) {
         auto& d = static_cast<MapDataVesmar&>(a);
         r.Read("ID", d.ID);
         r.Read("PlayMode", d.PlayMode);
         r.Read("IsNew", d.IsNew);
         r.Read("SceneId", d.SceneId);
         r.Read("MinimapImage", d.MinimapImage);
         r.Read("HomeIcon", d.HomeIcon);
         r.Read("CoinUnlockPrice", d.CoinUnlockPrice);
         r.Read("DefaultUnlock", d.DefaultUnlock);
         r.Read("NumOfAlly", d.NumOfAlly);
         r.Read("NumOfEnemy", d.NumOfEnemy);
         r.Read("AllyOpenDoorChance", d.AllyOpenDoorChance);
         r.Read("EnemyOpenDoorChance", d.EnemyOpenDoorChance);
         size_t n = 0;
         std::vector<MapMissionDataVesmar> missions;
         // contains has to come first: operator[] on a const JSON object requires the key to
         // exist. This step only finds the length, 0 when the field is missing or no list;
         // ReadObjectList then does the reporting and marks the field as seen.
         const Json* list = r.j.contains("Missions") && r.j["Missions"].is_array() ? &r.j["Missions"] : nullptr;
         missions.resize(list ? list->size() : 0);
         r.ReadObjectList("Missions", n, [&](Reader& m, size_t i) {
           m.Read("TypeMission", missions[i].TypeMission);
           m.Read("TypeCount", missions[i].TypeCount);
           m.Read("NumNeed", missions[i].NumNeed);
         });
         d.Missions = std::move(missions);
         r.Read("BossData", d.BossData);
       })},
      {"MissionDataVesmar", Make<MissionDataVesmar>([](Reader& r, DataAsset& a) {
         auto& d = static_cast<MissionDataVesmar&>(a);
         r.Read("MissionType", d.MissionType);
         r.Read("MissionTemplate", d.MissionTemplate);
         r.Read("NumNeedToClearMission", d.NumNeedToClearMission);
       })},
      {"DailyQuestDataVesmar", Make<DailyQuestDataVesmar>([](Reader& r, DataAsset& a) {
         auto& d = static_cast<DailyQuestDataVesmar&>(a);
         r.Read("ID", d.ID);
         r.Read("Title", d.Title);
         r.Read("IsPremium", d.IsPremium);
         r.Read("TotalProgress", d.TotalProgress);
         r.Read("CoinReward", d.CoinReward);
         r.ReadAssetList("completeOtherQuests", d.completeOtherQuests, "DailyQuestDataVesmar");
       })},
      {"DailyRewardDatasVesmar", Make<DailyRewardDatasVesmar>([](Reader& r, DataAsset& a) {
         auto& d = static_cast<DailyRewardDatasVesmar&>(a);
         const Json* list = r.j.contains("Datas") && r.j["Datas"].is_array() ? &r.j["Datas"] : nullptr;
         // Sized before any element is read, because a record reference inside an element is bound
         // later by the address of its field. Growing the vector afterwards would move the
         // elements away from under it.
         d.Datas.resize(list ? list->size() : 0);
         size_t n = 0;
         r.ReadObjectList("Datas", n, [&](Reader& m, size_t i) {
           ReadReward(m, d.Datas[i]);
           m.Read("RewardIcon", d.Datas[i].RewardIcon);
         });
       })},
      {"SpinRewardDataVesmar", Make<SpinRewardDataVesmar>([](Reader& r, DataAsset& a) {
         auto& d = static_cast<SpinRewardDataVesmar&>(a);
         const Json* list = r.j.contains("ListReward") && r.j["ListReward"].is_array() ? &r.j["ListReward"] : nullptr;
         d.ListReward.resize(list ? list->size() : 0);
         size_t n = 0;
         r.ReadObjectList("ListReward", n, [&](Reader& m, size_t i) {
           ReadReward(m, d.ListReward[i]);
           m.Read("Percent", d.ListReward[i].Percent);
         });
       })},
      {"ProgressAvatarVesmar", Make<ProgressAvatarVesmar>([](Reader& r, DataAsset& a) {
         auto& d = static_cast<ProgressAvatarVesmar&>(a);
         r.Read("Avatar", d.Avatar);
         r.Read("HightlightAvatar", d.HightlightAvatar);
       })},
      {"ListLevelSeasonVesmar", Make<ListLevelSeasonVesmar>([](Reader& r, DataAsset& a) {
         auto& d = static_cast<ListLevelSeasonVesmar&>(a);
         const Json* list = r.j.contains("Seasons") && r.j["Seasons"].is_array() ? &r.j["Seasons"] : nullptr;
         d.Seasons.resize(list ? list->size() : 0);
         size_t n = 0;
         r.ReadObjectList("Seasons", n, [&](Reader& season, size_t i) {
           const Json* steps = season.j.contains("Progresses") && season.j["Progresses"].is_array()
                                   ? &season.j["Progresses"] : nullptr;
           // Same rule one level down: both Seasons and each Progresses list have their final
           // length before a step is read, so the addresses of the steps' fields hold until
           // binding.
           d.Seasons[i].Progresses.resize(steps ? steps->size() : 0);
           size_t m = 0;
           season.ReadObjectList("Progresses", m, [&](Reader& p, size_t k) {
             p.Read("Avatar", d.Seasons[i].Progresses[k].Avatar);
             p.Read("Level", d.Seasons[i].Progresses[k].Level);
           });
         });
       })},
      {"BotNameDataVesmar", Make<BotNameDataVesmar>([](Reader& r, DataAsset& a) {
         r.ReadList("BotName", static_cast<BotNameDataVesmar&>(a).BotName);
       })},
      {"ListMapDataVesmar", Make<ListMapDataVesmar>([](Reader& r, DataAsset& a) {
         r.ReadAssetList("Datas", static_cast<ListMapDataVesmar&>(a).Datas, "MapDataVesmar");
       })},
      {"ListWeaponDataVesmar", Make<ListWeaponDataVesmar>([](Reader& r, DataAsset& a) {
         r.ReadAssetList("listWeapon", static_cast<ListWeaponDataVesmar&>(a).listWeapon, "WeaponDataVesmar");
       })},
      {"ListBoosterDataVesmar", Make<ListBoosterDataVesmar>([](Reader& r, DataAsset& a) {
         r.ReadAssetList("listBooster", static_cast<ListBoosterDataVesmar&>(a).listBooster, "BoosterDataVesmar");
       })},
      {"ListMissionDataVesmar", Make<ListMissionDataVesmar>([](Reader& r, DataAsset& a) {
         r.ReadAssetList("Datas", static_cast<ListMissionDataVesmar&>(a).Datas, "MissionDataVesmar");
       })},
      {"ListDailyQuestDataVesmar", Make<ListDailyQuestDataVesmar>([](Reader& r, DataAsset& a) {
         r.ReadAssetList("Datas", static_cast<ListDailyQuestDataVesmar&>(a).Datas, "DailyQuestDataVesmar");
       })},
      {"ListShopDataVesmar", Make<ListShopDataVesmar>([](Reader& r, DataAsset& a) {
         auto& d = static_cast<ListShopDataVesmar&>(a);
         // Must be read before the list, since it decides which record type an item without "type"
         // is built as. Types other than Skin and Hat fall back to weapon records.
         r.Read("Type", d.Type);
         const char* element = d.Type == InventoryTypeVesmar::Skin   ? "SkinDataVesmar"
                               : d.Type == InventoryTypeVesmar::Hat  ? "HatDataVesmar"
                                                                     : "WeaponDataVesmar";
         r.ReadAssetList("datas", d.datas, element);
         // An item filed in another type's list would be shown in the wrong tab and keyed wrongly.
         r.deferred.push_back([&d, file = r.file] {
           for (size_t i = 0; i < d.datas.size(); ++i)
             if (d.datas[i] && d.datas[i]->Type != d.Type)
               Report(file + ": datas[" + std::to_string(i) + "].Type: a " + ToString(d.datas[i]->Type) +
                      " item in the " + ToString(d.Type) + " list");
         });
       })},
  };
  return types;
}

// Builds a top-level file and then binds its references.
DataAsset* BuildFile(const std::string& path, const Json& json) {
  const std::string file = path + ".json";
  if (!json.is_object()) {
    Report(file + ": expected a record object");
    return nullptr;
  }
  if (S().building.count(path)) return nullptr;
  S().building.insert(path);
  std::vector<std::function<void()>> deferred;
  DataAsset* asset = Reader::BuildInto(path, file, path, "", json, nullptr, deferred);
  S().building.erase(path);
  // Runs once the file's record is in the store, which lets two files refer to each other: A is
  // stored, its binding loads B, and B's reference back to A finds A in the store without building
  // it again.
  for (size_t i = 0; i < deferred.size(); ++i) deferred[i]();
  return asset;
}

}  // namespace

// Returns the stored record, or builds its file on first use; null on failure. The store keeps
// ownership, and the same path gives the same pointer until Clear, so records can be compared by
// address.
DataAsset* DataAssets::Load(std::string_view rawPath) {
  std::string path = StripJson(rawPath);
  if (auto it = S().assets.find(path); it != S().assets.end()) return it->second.get();
  auto hash = path.find('#');
  if (hash != std::string::npos) {
    std::string file = path.substr(0, hash);
    // Loading the file stores its inline records as well, so the full path can then simply be
    // looked up. A name the file lacks gives null without a report here; for references between
    // records, bind adds the line with the field that named it.
    if (!Load(file)) return nullptr;
    auto it = S().assets.find(path);
    return it == S().assets.end() ? nullptr : it->second.get();
  }
  if (Resources::Resolve(path + ".json").empty()) {
    Report(path + ".json: missing file");
    return nullptr;
  }
  JsonPtr json = Resources::LoadJson(path);
  if (!json) {
    Report(path + ".json: not readable JSON");
    return nullptr;
  }
  return BuildFile(path, *json);
}

// Builds a record from JSON already in memory, under the given path. If that path is already
// stored, the existing record is returned and json is ignored.
DataAsset* DataAssets::FromJson(const std::string& rawPath, const Json& json) {
  std::string path = StripJson(rawPath);
  if (auto it = S().assets.find(path); it != S().assets.end()) return it->second.get();
  return BuildFile(path, json);
}

bool DataAssets::Exists(std::string_view rawPath) {
  std::string path = StripJson(rawPath);
  auto hash = path.find('#');
  // Only the file is checked: "Data/ListSkinData#Red" counts as existing when the file does,
  // whether or not it holds a record named Red. Nothing is loaded or reported.
  if (hash != std::string::npos) path.resize(hash);
  return !Resources::Resolve(path + ".json").empty();
}

ImagePtr DataAssets::LoadSprite(const std::string& path) {
  if (auto it = S().sprites.find(path); it != S().sprites.end()) return it->second;
  ImagePtr image = LoadImageFileForDrawing(path);
  // A failed load is stored as null too, so an unreadable picture is tried once and not on each
  // request. Records naming the same path share one image.
  S().sprites[path] = image;
  return image;
}

// The live list, not a copy: later loads add to it and Clear empties it.
const std::vector<std::string>& DataAssets::Problems() { return S().problems; }

// Destroys the records, so no pointer obtained from an earlier Load may be used afterwards. Images
// are shared pointers and live on wherever they are still held. Emptying reported lets the same
// problems be listed again by the next load.
void DataAssets::Clear() {
  S().assets.clear();
  S().sprites.clear();
  S().problems.clear();
  S().reported.clear();
  S().building.clear();
}
