/*
 * Checks the game's content by loading it and gathers the problems as lines of text.
 * CheckContent() runs CheckMapScene() on the map scenes, where a MapChecker bakes the navigation
 * mesh and tests points against it, then checks the data catalogue, the ads and the files the game
 * builds. The map reports are kept so that CheckObjectivesFit() and CheckTeamsFit() can compare
 * the data records with the points each map has. The checks share one world and reset it around
 * their loads, so whatever scene was loaded before is lost.
 */
#include "app/content/ContentCheck.h"

#include <filesystem>

#include "engine/animation/animation_set.h"
#include "engine/core/loader.h"
#include "platform/resources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "match/map/BoxVesmar.h"
#include "match/map/CoinVesmar.h"
#include "match/map/DoorVesmar.h"
#include "match/map/ItemsSpawnVesmar.h"
#include "match/map/KeyVesmar.h"
#include "match/map/MapVesmar.h"
#include "platform/ads.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "progression/data/CatalogueCheck.h"
#include "progression/data/DataAssets.h"
#include "progression/data/ListDataVesmar.h"

namespace {
// The counts a playable map needs (min, max).
struct CountRule {
  const char* what;
  size_t min, max;
};
constexpr CountRule kHiders{"Hider start points", 8, 99};
constexpr CountRule kSeekers{"Seeker start points", 8, 99};
constexpr CountRule kBoosters{"booster points", 6, 10};
constexpr CountRule kWeapons{"weapon points", 4, 8};
constexpr CountRule kMissions{"mission points", 5, 99};

// A point stands on its floor (0.1 above it); a pick-up floats up to 1 m higher.
constexpr float kStandSearch = 0.6f;
constexpr float kFloatSearch = 1.6f;
// Heights above a point that a standing character fills.
constexpr float kBodySamples[] = {0.3f, 1.0f, 1.7f};
// Pulls each face in by 2 cm, so a point resting on a face or just touching it is not inside: with
// a half size of 0.5 only offsets below 0.48 count.
constexpr float kInsideMargin = 0.02f;

std::string Fmt(const Vector3& p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return buf;
}

std::string PathOf(const Transform* t) {
  std::string path;
  for (; t; t = t->Parent()) path = path.empty() ? t->gameObject->name : t->gameObject->name + "/" + path;
  return path;
}

// A box in world space that may be turned. half holds its half sizes along its own axes, and owner
// lets a point ignore its own collider.
struct SolidBox {
  const Transform* owner;
  Vector3 center;
  Quaternion rotation;
  Vector3 half;
  bool Contains(const Vector3& p) const {
    // Turning the offset back by the inverse rotation brings the point into the box's own axes,
    // where one comparison per axis is enough.
    Vector3 q = glm::inverse(rotation) * (p - center);
    return std::abs(q.x) < half.x - kInsideMargin && std::abs(q.y) < half.y - kInsideMargin &&
           std::abs(q.z) < half.z - kInsideMargin;
  }
};

// Every solid (non-trigger) box collider of the scene, static or not: a door panel blocks too.
std::vector<SolidBox> SolidBoxes(int sceneIndex) {
  std::vector<SolidBox> out;
  for (GameObject* root : GetWorld().RootObjects(sceneIndex)) {
    std::vector<BoxCollider*> colliders;
    root->GetComponentsInChildren(colliders);
    for (BoxCollider* b : colliders) {
      if (b->isTrigger || !b->IsEnabled()) continue;
      const Transform* t = b->transform;
      // Scaled to world size: a size of 2 under a scale of -1.5 gives 3 after abs, so a half of
      // 1.5. Without abs a mirrored box would have negative halves and contain nothing.
      out.push_back({t, t->TransformPoint(b->center), t->Rotation(), glm::abs(b->size * t->LossyScale()) * 0.5f});
    }
  }
  return out;
}

// Checks the one scene already loaded and writes into a report owned by the caller, which must
// outlive it. Run() fixes the order: mesh and solid boxes first, because CheckSpot() tests against
// both, and reachability last, because it works on the spots the earlier checks collected.
class MapChecker {
 public:
  MapChecker(int index, MapCheckReport& report) : index(index), report(report) {}

  void Run() {
    MapVesmar* map = nullptr;
    for (GameObject* root : GetWorld().RootObjects(index))
      if ((map = root->GetComponentInChildren<MapVesmar>(true))) break;
    if (!map) {
      Problem("no object carries a MapVesmar component");
      return;
    }
    bool surface = false;
    for (GameObject* root : GetWorld().RootObjects(index))
      if (root->GetComponentInChildren<NavMeshSurface>(true)) surface = true;
    if (!surface) Problem("no NavMeshSurface: the navigation mesh is never baked when the map loads");

    if (!map->startMapCam) Problem("MapVesmar.startMapCam is not set (no overview camera point)");
    if (!map->coinTemplate.IsSet() || map->coinTemplate.Name().empty())
      Problem("MapVesmar.coinTemplate names no template");

    Bake();
    solids = SolidBoxes(index);

    CheckList("hiderAvailablePositions", map->hiderAvailablePositions, kHiders);
    CheckList("seekerAvailablePositions", map->seekerAvailablePositions, kSeekers);
    CheckItemPoints("itemAvailablePositions", map->itemAvailablePositions, ItemTypeVesmar::Booster, kBoosters);
    CheckItemPoints("weaponAvailablePositions", map->weaponAvailablePositions, ItemTypeVesmar::Weapon, kWeapons);
    CheckList("missionSpawnPositions", map->missionSpawnPositions, kMissions);
    // List sizes, with empty entries included; CheckObjectivesFit() and CheckTeamsFit() compare
    // them with the data records.
    report.missionPoints = static_cast<int>(map->missionSpawnPositions.size());
    report.hiderPoints = static_cast<int>(map->hiderAvailablePositions.size());
    report.seekerPoints = static_cast<int>(map->seekerAvailablePositions.size());
    CheckPlaced();
    CheckReachability();
  }

 private:
  struct Spot {
    const Transform* t;
    Vector3 onMesh;
  };

  void Problem(const std::string& line) { report.problems.push_back(report.file + ": " + line); }

  // Builds the mesh from the scene's static boxes. On failure nav is cleared, so the later mesh
  // tests are skipped and a bad bake gives one problem instead of one for each point.
  void Bake() {
    nav = CreateDetourNavigation();
    NavBuildResult r = nav->Build(NavInputFromBoxes(NavMeshSurface::CollectStaticBoxes(index)));
    report.bakeMilliseconds = r.buildMilliseconds;
    report.polygons = r.polygonCount;
    if (!r.success || r.polygonCount == 0) {
      Problem("the navigation mesh does not bake" + (r.error.empty() ? std::string() : ": " + r.error));
      nav.reset();
    }
  }

  // Checks a point characters stand on (or a pick-up floats over); records it for reachability.
  void CheckSpot(const Transform* t, float search, bool body) {
    ++report.points;
    const Vector3 p = t->Position();
    if (body) {
      // Tests three heights, so a box at head level counts as well as one near the feet. Colliders
      // on the point itself or below it in the tree are left out, and the first hit ends the
      // check, so a point is reported once.
      for (float h : kBodySamples)
        for (const SolidBox& s : solids)
          if (s.owner != t && !s.owner->IsChildOf(t) && s.Contains(p + Vector3(0, h, 0))) {
            Problem(PathOf(t) + " at " + Fmt(p) + " is inside " + PathOf(s.owner));
            return;
          }
    }
    if (!nav) return;
    // Straight down first, so a point over a ledge is not taken for one on the floor below.
    std::optional<Vector3> q = nav->SamplePosition(p - Vector3(0, search * 0.5f, 0), search * 0.5f + 0.05f);
    // With a search of 0.6 the first try starts 0.3 below the point and reaches 0.35, from 0.05
    // above it to 0.65 below. Only when that finds nothing is the full 0.6 around the point tried.
    if (!q) q = nav->SamplePosition(p, search);
    // Mesh more than 0.3 above the point is not taken for its floor: for a point at y 1.0 a hit at
    // 1.4 is refused.
    if (!q || q->y > p.y + 0.3f) {
      Problem(PathOf(t) + " at " + Fmt(p) + " is off the navigation mesh");
      return;
    }
    // Only points on the mesh are kept, so one that is off it is not reported again as
    // unreachable.
    spots.push_back({t, *q});
  }

  void CheckList(const char* field, const std::vector<Transform*>& list, const CountRule& rule) {
    CheckCount(field, list.size(), rule);
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) {
        Problem(std::string("MapVesmar.") + field + "[" + std::to_string(i) + "] names no object");
        continue;
      }
      CheckSpot(list[i], kStandSearch, true);
    }
  }

  void CheckItemPoints(const char* field, const std::vector<ItemsSpawnVesmar*>& list, ItemTypeVesmar kind,
                       const CountRule& rule) {
    CheckCount(field, list.size(), rule);
    for (size_t i = 0; i < list.size(); ++i) {
      ItemsSpawnVesmar* p = list[i];
      if (!p) {
        Problem(std::string("MapVesmar.") + field + "[" + std::to_string(i) + "] names no object with ItemsSpawnVesmar");
        continue;
      }
      // A wrong kind is reported but the place is still checked, so one run shows both problems.
      if (p->curItemType != kind)
        Problem(PathOf(p->transform) + ": ItemsSpawnVesmar.curItemType is " + ToString(p->curItemType) +
                " in " + field);
      CheckSpot(p->transform, kStandSearch, true);
    }
  }

  void CheckCount(const char* field, size_t n, const CountRule& rule) {
    // Both ends are allowed: 3 weapon points under the rule 4 to 8 give "has 3 weapon points,
    // needs 4 to 8". A max of 99 is worded as "or more".
    if (n < rule.min || n > rule.max)
      Problem(std::string("MapVesmar.") + field + " has " + std::to_string(n) + " " + rule.what + ", needs " +
              std::to_string(rule.min) + (rule.max < 99 ? " to " + std::to_string(rule.max) : " or more"));
  }

  // Coins, keys, boxes and doors placed in the scene.
  void CheckPlaced() {
    for (GameObject* root : GetWorld().RootObjects(index)) {
      std::vector<CollectableItemVesmar*> pickups;
      root->GetComponentsInChildren(pickups, true);
      for (CollectableItemVesmar* c : pickups) {
        if (!c->GetComponent<Collider>() || !c->GetComponent<Collider>()->isTrigger)
          Problem(PathOf(c->transform) + " has no trigger collider: the player cannot pick it up");
        CheckSpot(c->transform, kFloatSearch, false);
      }
      std::vector<BoxVesmar*> boxes;
      root->GetComponentsInChildren(boxes, true);
      for (BoxVesmar* b : boxes) {
        if (!b->gameObject->CompareTag(TagNamesVesmar::Attackable)) Problem(PathOf(b->transform) + " is not tagged \"Attackable\": weapons cannot hit it");
        CheckSpot(b->transform, kFloatSearch, false);
      }
      std::vector<DoorVesmar*> doors;
      root->GetComponentsInChildren(doors, true);
      for (DoorVesmar* d : doors) {
        // Doors are counted here because they do not go through CheckSpot(). They are tested
        // against the mesh but not recorded as spots, so reachability leaves them out.
        ++report.points;
        if (!d->openCollider) Problem(PathOf(d->transform) + ": DoorVesmar.openCollider is not set");
        Collider* trigger = d->GetComponent<Collider>();
        if (!trigger || !trigger->isTrigger)
          Problem(PathOf(d->transform) + " has no trigger collider: characters cannot open it");
        if (nav && !nav->SamplePosition(d->transform->Position(), kFloatSearch))
          Problem(PathOf(d->transform) + " at " + Fmt(d->transform->Position()) + " is off the navigation mesh");
      }
    }
  }

  // Everything must be reachable from the first point that stands on the mesh.
  void CheckReachability() {
    if (!nav || spots.empty()) return;
    // The first spot is a Hider start point unless none of those passed, as that list is checked
    // first. Should this very point be the one cut off, the others are reported instead of it.
    const Spot& from = spots.front();
    for (size_t i = 1; i < spots.size(); ++i)
      if (!nav->IsReachable(from.onMesh, spots[i].onMesh))
        Problem(PathOf(spots[i].t) + " at " + Fmt(spots[i].t->Position()) + " cannot be reached from " +
                PathOf(from.t));
  }

  int index;
  MapCheckReport& report;
  std::unique_ptr<INavigation> nav;
  std::vector<SolidBox> solids;
  std::vector<Spot> spots;
};
}  // namespace

// Loads one scene into an empty world, checks it and empties the world again, so scenes do not
// mix. Errors logged while it loads become problems of the report.
MapCheckReport CheckMapScene(int buildIndex) {
  MapCheckReport report;
  report.file = SceneManager::SceneFile(buildIndex);
  ResetWorld();
  std::vector<std::string> errors;
  // The sink holds a reference to the local errors list, so it is taken off right after the load,
  // before the list goes away.
  Log::SetSink([&errors](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) errors.push_back(line);
  });
  const bool loaded = SceneManager::LoadScene(buildIndex);
  Log::SetSink(nullptr);
  for (const std::string& e : errors) report.problems.push_back(report.file + ": " + e);
  if (!loaded) {
    if (errors.empty()) report.problems.push_back(report.file + ": the scene does not load");
  } else {
    MapChecker(buildIndex, report).Run();
  }
  ResetWorld();
  return report;
}

// The ad network's settings are in range and every card's picture and template exists.
static void CheckAds(std::vector<std::string>& problems) {
  constexpr const char* SETTINGS = "Data/Ads/Network";
  auto text = Resources::LoadText(SETTINGS);
  if (!text) {
    problems.push_back(std::string(SETTINGS) + ".json: missing");
    return;
  }
  std::string error;
  auto settings = ParseHouseAdSettings(*text, error);
  if (!settings) {
    problems.push_back(std::string(SETTINGS) + ".json: " + error);
    return;
  }
  for (const std::string& t : {settings->viewTemplate, settings->bannerTemplate})
    if (Resources::Resolve(t + ".json").empty()) problems.push_back(std::string(SETTINGS) + ".json: no template " + t);
  JsonPtr list = Resources::LoadJson(settings->adList);
  // Null unless the file holds an object with an "ads" key, so the one test below covers a missing
  // file as well as a wrong shape.
  const Json* ads = list && list->is_object() && list->contains("ads") ? &(*list)["ads"] : nullptr;
  if (!ads || !ads->is_array() || ads->empty()) {
    problems.push_back(settings->adList + ".json: expected a non-empty list \"ads\"");
    return;
  }
  for (size_t i = 0; i < ads->size(); ++i) {
    const Json& ad = (*ads)[i];
    const std::string at = settings->adList + ".json: ads[" + std::to_string(i) + "]";
    if (!ad.is_object() || !ad.contains("title") || !ad["title"].is_string()) problems.push_back(at + ": no title");
    if (ad.is_object() && ad.contains("picture") && ad["picture"].is_string() &&
        Resources::Resolve(ad["picture"].get<std::string>() + ".png").empty())
      problems.push_back(at + ".picture: no picture " + ad["picture"].get<std::string>());
  }
}

// The report of the scene a map record names; null when the record names no scene that was
// checked (a wrong SceneId is the catalogue check's to report).
static const MapCheckReport* ReportOf(const std::vector<MapCheckReport>& reports, const MapDataVesmar* m) {
  if (!m || m->SceneId < 1 || m->SceneId >= SceneManager::SceneCount()) return nullptr;
  const std::string file = SceneManager::SceneFile(m->SceneId);
  // Matched by file name. A scene left out by the options has no report, so this gives null and
  // the fit checks pass over its map.
  auto r = std::find_if(reports.begin(), reports.end(), [&](const MapCheckReport& x) { return x.file == file; });
  return r == reports.end() ? nullptr : &*r;
}

// The objects of an objective need distinct points.
void CheckObjectivesFit(const std::vector<MapCheckReport>& reports, const ListMapDataVesmar* maps,
                        const ListMissionDataVesmar* missions, std::vector<std::string>& problems) {
  if (!maps) return;  // the catalogue check reports a missing list
  // Starts above any likely count, so the first normal map becomes the fewest; fewestMap stays
  // empty when no normal map was checked.
  int fewestPoints = 1 << 30;
  std::string fewestMap;
  for (const MapDataVesmar* m : maps->Datas) {
    const MapCheckReport* r = ReportOf(reports, m);
    if (!r || m->PlayMode != GameplayModeNextbot::Normal) continue;
    if (r->missionPoints < fewestPoints) {
      fewestPoints = r->missionPoints;
      fewestMap = r->file;
    }
  }
  if (!missions || fewestMap.empty()) return;
  for (size_t i = 0; i < missions->Datas.size(); ++i) {
    const MissionDataVesmar* m = missions->Datas[i];
    // The normal map with the fewest points sets the limit for the missions. With 5 points there,
    // a mission that needs 7 is reported and one that needs 5 is not; KillAll is exempt.
    if (!m || m->MissionType == MissionTypeVesmar::KillAll || m->NumNeedToClearMission <= fewestPoints) continue;
    problems.push_back("Data/ListMissionData: Datas[" + std::to_string(i) + "].NumNeedToClearMission is " +
                       std::to_string(m->NumNeedToClearMission) + " but " + fewestMap + " has " +
                       std::to_string(fewestPoints) + " mission points");
  }
}

void CheckTeamsFit(const std::vector<MapCheckReport>& reports, const ListMapDataVesmar* maps,
                   std::vector<std::string>& problems) {
  if (!maps) return;
  for (size_t i = 0; i < maps->Datas.size(); ++i) {
    const MapDataVesmar* m = maps->Datas[i];
    const MapCheckReport* r = ReportOf(reports, m);
    if (!r) continue;
    const std::string& file = r->file;
    // A Hider match has NumOfAlly Hider bots and NumOfEnemy seekers; a Seeker match the reverse.
    const int team = std::max(m->NumOfAlly, m->NumOfEnemy);
    // team is the larger side: 4 allies and 9 enemies give 9, so a map with 8 Hider start points
    // is reported. Either team may have to fill either set of points, depending on the player's
    // role.
    const std::string at = "Data/ListMapData: Datas[" + std::to_string(i) + "] (" + m->ID + ") fields up to " +
                           std::to_string(team);
    if (team > r->hiderPoints)
      problems.push_back(at + " Hider bots but " + file + " has " + std::to_string(r->hiderPoints) +
                         " Hider start points");
    if (team > r->seekerPoints)
      problems.push_back(at + " seekers but " + file + " has " + std::to_string(r->seekerPoints) +
                         " Seeker start points");
  }
}

void CheckBuiltFiles(std::vector<std::string>& problems) {
  namespace fs = std::filesystem;
  // A template the main scene builds fails there and again on its own: one line is enough.
  auto report = [&problems](const std::string& line) {
    if (std::find(problems.begin(), problems.end(), line) == problems.end()) problems.push_back(line);
  };
  const fs::path root = fs::path(Resources::Root());
  auto files = [&root](const char* folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // The overloads that take an error code do not throw for a folder that cannot be opened; the
    // list is then empty.
    for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".json")
        out.push_back(fs::relative(it->path(), root, ec).generic_string());
    // Directory order is not specified, so sorting keeps the lines the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
  };
  // The main scene: the game refuses to start when it does not build.
  {
    ResetWorld();
    const std::string file = "Scenes/" + SceneManager::SceneFile(0);
    std::string error;
    if (JsonPtr scene = Resources::LoadJson(file); !scene)
      report(file + ": missing or not JSON");
    else if (!engine::BuildScene(*scene, file, error))
      report(error);
    ResetWorld();
  }
  // Object and screen templates, built as the pool and the screen controller build them.
  for (const char* folder : {"Templates", "GUI"})
    for (const std::string& file : files(folder)) {
      JsonPtr json = Resources::LoadJson(file);
      if (!json) {
        report(file + ": not readable JSON");
        continue;
      }
      // An empty world before and after each file keeps one template's objects from being there
      // when the next is built.
      ResetWorld();
      std::string error;
      if (!engine::BuildTree(*json, file, nullptr, error)) report(error);
      ResetWorld();
    }
  for (const std::string& file : files("Animations")) {
    JsonPtr json = Resources::LoadJson(file);
    engine::AnimationSet set;
    if (!json) report(file + ": not readable JSON");
    else if (std::string error = engine::ParseAnimationSet(*json, set); !error.empty())
      report(file + ": " + error);
  }
}

// Adds the problems and a result line for each checked part to lines, and returns true only if no
// part had a problem. The checks go on after a failure, so one run lists the problems of all
// parts.
bool CheckContent(const ContentCheckOptions& options, std::vector<std::string>& lines) {
  std::vector<MapCheckReport> reports;
  bool ok = true;
  const int count = SceneManager::SceneCount();
  if (count < 2) {
    lines.push_back("Scenes/scenes.json: lists no map scene after the main scene");
    ok = false;
  }
  // Starts at 1 because scene 0 is the main scene, which CheckBuiltFiles() handles.
  for (int i = 1; i < count; ++i) {
    const std::string file = SceneManager::SceneFile(i);
    if (!options.only.empty() && std::find(options.only.begin(), options.only.end(), file) == options.only.end())
      continue;
    MapCheckReport& r = reports.emplace_back(CheckMapScene(i));
    lines.insert(lines.end(), r.problems.begin(), r.problems.end());
    char summary[160];
    std::snprintf(summary, sizeof summary, "%s: %s (%d places checked, navigation mesh %d polygons in %.0f ms)",
                  file.c_str(), r.problems.empty() ? "ok" : "PROBLEMS", r.points, r.polygons, r.bakeMilliseconds);
    lines.push_back(summary);
    ok = ok && r.problems.empty();
  }
  if (options.catalogue) {
    std::vector<std::string> problems;
    ResetWorld();
    const bool catalogueOk = CheckCatalogue(problems);
    CheckAds(problems);
    CheckBuiltFiles(problems);
    // The two fit checks see only the maps checked above; when the options narrow the run to some
    // scenes, the other maps are not compared.
    CheckObjectivesFit(reports, DataAssets::Load<ListMapDataVesmar>("Data/ListMapData"),
                       DataAssets::Load<ListMissionDataVesmar>("Data/ListMissionData"), problems);
    CheckTeamsFit(reports, DataAssets::Load<ListMapDataVesmar>("Data/ListMapData"), problems);
    ResetWorld();
    lines.insert(lines.end(), problems.begin(), problems.end());
    // CheckCatalogue() returns its own verdict, so the result is ok only if that holds and no
    // check added a line.
    lines.push_back(std::string("catalogue: ") + (catalogueOk && problems.empty() ? "ok" : "PROBLEMS"));
    ok = ok && catalogueOk && problems.empty();
  }
  return ok;
}
