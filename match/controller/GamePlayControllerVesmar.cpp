/*
 * Takes a match from loading its map to the result, and back to the background map of the home
 * screen. LoadLevel() settles mode and allies, a load sequence swaps the scenes, and
 * CompleteLoad() opens the team choice or sets up a Hider match. StartPlay() then starts clock and
 * characters, and FinishGame() starts the win or lose sequence. Respawn() and QuitGame() lead back
 * into LoadLevel(). `isPlaying` gates the per-frame work, `loadedScene` names the scene to unload
 * next, and `currentMap` is set through SetCurrentMap(), which is why loading waits for it.
 */
#include "match/controller/GamePlayControllerVesmar.h"

#include "platform/haptics.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "characters/bots/BotVesmar.h"
#include "characters/player/CameraControllerVesmar.h"
#include "characters/player/PlayerMoverVesmar.h"
#include "characters/player/PlayerRotatorVesmar.h"
#include "characters/player/PlayerVesmar.h"
#include "match/map/MapMissionControllerVesmar.h"
#include "match/map/MapVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "platform/app.h"
#include "platform/camera_math.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/minimap.h"
#include "platform/physics_components.h"
#include "platform/random.h"
#include "platform/render_components.h"
#include "platform/resources.h"
#include "platform/scene_loading.h"
#include "platform/time.h"
#include "platform/virtual_camera.h"
#include "progression/data/DailyQuestDataVesmar.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/data/DataAssets.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/data/MissionDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/audio/AudioClipField.h"
#include "runtime/audio/AudioItem.h"
#include "runtime/audio/AudioManager.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/loading/LoadingGUIVesmar.h"
#include "services/AdManager.h"
#include "services/LogEventManager.h"
#include "services/RemoteConfigManager.h"

namespace {
// Remote-configuration positions this controller reads.
constexpr size_t REMOTE_POPUP_INTERVAL = 1;  // float seconds of the in-match offer
constexpr size_t REMOTE_BANNER_IN_MATCH = 3;  // false: banner hidden in matches, shown on the way home
// The tutorial's start weapon.
constexpr int TUTORIAL_WEAPON_ID = 12;
// A map registers itself on its first frame; a load without the overlay waits this many frames
// for it at most.
constexpr int MAP_REGISTER_FRAMES = 120;

DataManagerVesmar* Store() { return DataManagerVesmar::Ins(); }
// False without a store, so code behind a true result may use Store() unchecked, as FinishGame()
// does.
bool IsTutorial() { return Store() && Store()->IsTutorial(); }

// Does nothing while there is no GUIController, so callers need no check of their own.
void ShowGui(const std::string& name, const GUIParams& pars = {}) {
  GUIController* gui = GUIController::Ins();
  if (!gui) return;
  if (pars.empty()) gui->ShowGUI(name);
  else gui->ShowGUI(name, pars);
}
void HideGui(const std::string& name) {
  if (GUIController* gui = GUIController::Ins()) gui->HideGUI(name);
}

std::string MapId(const MapDataVesmar* map) { return map ? map->ID : std::string(); }

void SendLevelEvent(const char* state, const MapDataVesmar* map) {
  LogEventManager::Send("Level", {AnalyticsParameter("state", state), AnalyticsParameter("map", MapId(map))});
}

// Default stream formatting keeps six significant digits: 83.456789 is sent as the text 83.4568.
std::string SecondsText(double seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Properties

bool GamePlayControllerVesmar::CanUseSkill() const { return player && player->CanActing() && isPlaying; }
// CanUseSkill() has already shown that `player` is set.
bool GamePlayControllerVesmar::CanReload() const { return CanUseSkill() && player->CanReload; }

// Loaded from its path on first use and kept. While no record has been obtained, each call tries
// again.
DailyQuestDataVesmar* GamePlayControllerVesmar::PlayGameQuest() {
  if (!playGameQuest && !playGameQuestPath.empty()) playGameQuest = DataAssets::Load<DailyQuestDataVesmar>(playGameQuestPath);
  return playGameQuest;
}

// ---------------------------------------------------------------------------------------------
// Start-up and loading

void GamePlayControllerVesmar::Start() { StartSequence(IEStartUp()); }

// Two stages: the level data is enough to put the background map (entry 1) behind the home screen,
// while the sandbox's first seeker record waits until all data is loaded.
Sequence GamePlayControllerVesmar::IEStartUp() {
  co_await WaitUntil([] { return Store() && Store()->IsLoadedLevelData; });
  ListMapDataVesmar* maps = Store()->GetListMapData();
  if (maps && maps->Datas.size() > 1 && maps->Datas[1]) LoadLevel(maps->Datas[1], true, false);
  else Log::Error("[GamePlay] the map list has no background map (entry 1)");
  co_await WaitUntil([] { return Store() && Store()->IsDataLoaded; });
  curSpawnBotData = Store()->GetSeekerCharacterData(0);
}

// isStartLoad marks the background map: no overlay, no new ally names and no role. A try_ match
// does not count towards map missions, see OnMapMissionProgress().
void GamePlayControllerVesmar::LoadLevel(MapDataVesmar* mapData, bool isStartLoad, bool try_) {
  if (!mapData) {
    Log::Error("[GamePlay] LoadLevel without a map record");
    return;
  }
  isTry = try_;
  curGameplayMode = mapData->PlayMode;
  if (!isStartLoad) {
    int count = 0;
    // A sandbox fight has no allies, not even in the first (tutorial) match.
    if (curGameplayMode == GameplayModeNextbot::Sandbox) count = 0;
    else if (IsTutorial()) count = 2;
    else count = std::max(0, mapData->NumOfAlly);
    // With no allies the names of the last match are dropped. A background load skips this block
    // and leaves botName as it was.
    botName = count > 0 && Store() ? Store()->GetRandomBotName(count) : std::vector<std::string>{};
  }
  isWatchRewardGameplay = false;
  LoadMap(mapData, isStartLoad);
}

void GamePlayControllerVesmar::LoadMap(MapDataVesmar* mapData, bool isStartLoad) {
  // The player's body stops before the map under it is unloaded: it would otherwise fall through
  // where the floor was, and be put back as if it had left the map. StartPlay moves it again.
  if (PlayerVesmar* player = CurrentPlayer(); player && player->Mover()) player->Mover()->Active(false);
  // Characters and map objects are recycled while their scene is still loaded, before the sequence
  // below can unload it.
  if (charactersController) charactersController->RecycleAllObject();
  if (currentMap) currentMap->Recycle();
  // The scene actually open, rather than the last record's: a load cut short by another never
  // opened its scene, and the one before it must still go.
  int previousScene = loadedScene;
  currentMapData = mapData;
  // A load still under way is dropped before it reaches CompleteLoad(), so two overlapping loads
  // cannot both set up a match.
  StopSequence(loadSequence);
  loadSequence = StartSequence(IELoadMap(mapData, isStartLoad, previousScene));
}

// The templates a match's first frames build for the first time (the characters' bodies and arms,
// the role and play screens), parsed on a worker while the map-load overlay shows rather than on
// the frame the match opens.
namespace {
void PrefetchMatchTemplates() {
  std::vector<std::string> paths;
  // Empty paths are skipped and each path is taken once, since characters may share a template.
  auto add = [&paths](const std::string& path) {
    if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  };
  if (Store())
    for (const auto* list : {&Store()->ghostCharacterDatas, &Store()->nextBotCharacterDatas})
      for (const CharacterDataVesmar* character : *list) {
        if (!character) continue;
        add(character->FullBodyTemplate.path);
        add(character->ArmTemplate.path);
      }
  const std::string screens = GUIController::Ins() ? GUIController::Ins()->UIPath : "GUI/";
  add(screens + GUINamesVesmar::ShowRole);
  add(screens + GUINamesVesmar::GamePlay);
  Resources::Prefetch(std::move(paths));
}
}  // namespace

// Loads the new scene beside the old one, waits for the overlay and for the map to register, then
// hands over to CompleteLoad(), which unloads the old scene. `previousScene` is the scene to
// remove, or negative for none.
Sequence GamePlayControllerVesmar::IELoadMap(MapDataVesmar* mapData, bool isStartLoad, int previousScene) {
  LoadingGUIVesmar* loading = LoadingGUIVesmar::Ins();
  if (!isStartLoad) PrefetchMatchTemplates();
  if (!isStartLoad && loading) loading->MapLoad(botName);
  // Reloading the scene that is open (respawn, or quitting from the background map itself): the
  // old copy must go first, or unloading it afterwards by its index would take the new one too.
  if (previousScene == mapData->SceneId && SceneManager::IsLoaded(previousScene)) {
    SceneManager::UnloadScene(previousScene);
    currentMap = nullptr;
    // Tells CompleteLoad() that nothing is left to unload. Respawning on scene 5: the old 5 goes
    // here, loadedScene becomes 5 again after the load, and the new copy is kept.
    previousScene = -1;
    loadedScene = -1;
  }
  std::shared_ptr<SceneLoad> load = SceneManager::LoadSceneAsync(mapData->SceneId);
  // A plain pointer in the wait: g++ 12 destroys a lambda owning a shared_ptr twice when it is
  // built inside a co_await expression. `load` keeps the request alive meanwhile.
  co_await WaitUntil([raw = load.get()] { return raw->IsDone(); });
  // On failure loadedScene keeps its value, so a previous scene that is still open is unloaded by
  // the next load. The overlay is told to close, or it would stay up.
  if (!load->Succeeded()) {
    Log::Error("[GamePlay] map scene " + std::to_string(mapData->SceneId) + " failed to load");
    if (loading) loading->TurnOff = true;
    co_return;
  }
  loadedScene = mapData->SceneId;
  if (!isStartLoad) {
    if (loading && loading->IsActiveAndEnabled()) {
      // A handshake: the flag asks the overlay to close, and its return to false says that it has.
      loading->TurnOff = true;
      co_await WaitUntil([loading] { return !loading->TurnOff; });
    }
    // The map registers on its first frame, which may come after the overlay is done when the
    // load outlasted the overlay's bar (or there is no overlay).
    int frames = 0;
    int scene = mapData->SceneId;
    // The scene index is compared because currentMap may still be the old map, whose scene stays
    // open until CompleteLoad(). `frames` lives in the coroutine, so the reference holds across
    // the waits. The 121st failed check gives up, and CompleteLoad() then reports a map that did
    // not register.
    co_await WaitUntil([this, scene, &frames] {
      return (currentMap && currentMap->gameObject->SceneIndex() == scene) || ++frames > MAP_REGISTER_FRAMES;
    });
  }
  CompleteLoad(mapData, isStartLoad, previousScene);
}

// The old scene goes only now that the new one is open. A background load ends after the bonus
// check; a match goes on to camera, weapon and role.
void GamePlayControllerVesmar::CompleteLoad(MapDataVesmar* mapData, bool isStartLoad, int previousScene) {
  if (previousScene >= 0 && previousScene != mapData->SceneId) {
    // The new map may have registered already, so the pointer is cleared only when it still
    // belongs to the scene being unloaded.
    if (currentMap && currentMap->gameObject->SceneIndex() == previousScene) currentMap = nullptr;
    SceneManager::UnloadScene(previousScene);
  }
  if (isStartLoad) {
    if (bonusOfferEvery > 0 && matchesSinceBonusOffer >= bonusOfferEvery) StartSequence(OfferBonusMatch(mapData->SceneId));
    return;
  }
  if (!currentMap) {
    Log::Error("[GamePlay] map scene " + std::to_string(mapData->SceneId) + " has no MapVesmar");
    return;
  }
  currentMap->ChangeCameraToOverview();
  WeaponDataVesmar* weapon = nullptr;
  if (Store()) {
    // The weapon is chosen in order: the tutorial's record, the equipped weapon, the default one.
    // Each step runs only when those before it gave nothing.
    if (IsTutorial()) {
      weapon = Store()->GetWeaponData(TUTORIAL_WEAPON_ID);
      if (!weapon) Log::Warning("[GamePlay] no weapon record " + std::to_string(TUTORIAL_WEAPON_ID) + " for the tutorial; using the equipped one");
    }
    // The cast gives null for an empty slot or an item that is not a weapon, which leads on to the
    // default.
    if (!weapon) weapon = dynamic_cast<WeaponDataVesmar*>(Store()->CurrentInventory(InventoryTypeVesmar::Weapon));
    if (!weapon) weapon = Store()->defaultWeapon;
  }
  // The team screen sets the match up with the role picked there; the tutorial is a Hider's.
  const bool pickRole = chooseRoleOnLoad && !IsTutorial() && mapData->PlayMode == GameplayModeNextbot::Normal;
  // The request is used up by this load whether or not the team screen opens, so a later Respawn()
  // goes straight to the Hider set-up unless it is asked for again.
  chooseRoleOnLoad = false;
  if (pickRole) ShowGui(GUINamesVesmar::SelectTeam);
  else ChooseHiderRole(weapon, GameModeNextBot::Normal);
  // The play screen sets the mini-map's picture when it opens.
}

Sequence GamePlayControllerVesmar::OfferBonusMatch(int scene) {
  // The bonus match is played on this map: it must have registered first.
  int frames = 0;
  co_await WaitUntil([this, scene, &frames] {
    return (currentMap && currentMap->gameObject->SceneIndex() == scene) || ++frames > MAP_REGISTER_FRAMES;
  });
  // The wait may have taken many frames, so the state is checked again: a match may have started
  // or the home screen may have been left.
  if (!currentMap || isPlaying || IsTutorial()) co_return;
  GUIController* screens = GUIController::Ins();
  BaseGUI* home = screens ? screens->GetGUI(GUINamesVesmar::Home) : nullptr;
  if (!home || !home->isOpenning) co_return;
  // Cleared only when the offer is really shown. One that was turned away above stays due, because
  // CompleteLoad() compares with >=, and is tried on the next return.
  matchesSinceBonusOffer = 0;
  ShowGui(GUINamesVesmar::NextBot);
}

// Called as a map registers, before the role functions create characters for it, so what is
// recycled here is left over from earlier.
void GamePlayControllerVesmar::SetCurrentMap(MapVesmar* map) {
  currentMap = map;
  if (charactersController) charactersController->RecycleAllObject();
}

// ---------------------------------------------------------------------------------------------
// Roles and creation

void GamePlayControllerVesmar::ChooseHiderRole(WeaponDataVesmar* weaponData, GameModeNextBot mode) {
  // Both are dereferenced below. Returning here, before the level event, leaves no half-built
  // match behind.
  if (!currentMap || !player) {
    Log::Error("[GamePlay] ChooseHiderRole without a map or a player");
    return;
  }
  SendLevelEvent("start", currentMapData);
  missionNum = 0;
  // Comes before CreateGame(), which places the player at the map's randomPlayerPos.
  currentMap->SetPlayerPos(TeamNextBot::Hider);
  startWeaponData = weaponData;
  ShowGui(GUINamesVesmar::ShowRole, {GUIParam(TeamNextBot::Hider), GUIParam(weaponData)});
  player->SetHiderRole(weaponData);
  CreateGame(currentMap, currentMapData, TeamNextBot::Hider, mode);
  currentMap->CreateItem(false);
  curMissionData = Store() ? Store()->GetRandomMission() : nullptr;
  // With an objective, checkMission makes OnMissionProgress() count and FinishGame() refuse a win
  // by kills. A KillAll mission, or none, leaves the win to the kills.
  if (curMissionData && curMissionData->MissionType != MissionTypeVesmar::KillAll) {
    checkMission = true;
    currentMap->CreateMissonItem(curMissionData->MissionTemplate, curMissionData->NumNeedToClearMission);
  } else {
    checkMission = false;
  }
  if (currentMapData && Store()) {
    for (size_t i = 0; i < currentMapData->Missions.size(); ++i) {
      int index = static_cast<int>(i);
      // A mission that must be done within one match starts from zero each time until it is
      // completed; other kinds keep their stored count from match to match.
      if (currentMapData->Missions[i].TypeCount == CountTypeVesmar::Once &&
          !Store()->IsMapMissionComplete(currentMapData, index))
        Store()->ResetMapMissionNum(currentMapData, index);
    }
  }
}

// May run on top of a finished Hider set-up, so it repeats position, role screen and characters
// for the other team and takes back the Hider objective.
void GamePlayControllerVesmar::ChooseSeekerRole(CharacterDataVesmar* characterData, GameModeNextBot mode) {
  if (!currentMap || !player) {
    Log::Error("[GamePlay] ChooseSeekerRole without a map or a player");
    return;
  }
  // The team picker turns a Hider match that was already set up into a Seeker one: the Hider's
  // objective objects must go, or a Seeker touching one would win the match for the Hiders.
  for (MapMissionControllerVesmar* item : currentMap->MissionObjects())
    if (item) item->Recyle();
  currentMap->SetPlayerPos(TeamNextBot::Seeker);
  ShowGui(GUINamesVesmar::ShowRole, {GUIParam(TeamNextBot::Seeker), GUIParam(characterData)});
  player->SetSeekerRole(characterData);
  CreateGame(currentMap, currentMapData, TeamNextBot::Seeker, mode);
  currentMap->CreateItem(false);
  // Objective progress is ignored from here on, and killing all opponents counts as a win again.
  checkMission = false;
}

// The part shared by both roles. A sandbox match gets no characters here: its seekers are placed
// one by one through SpawnSandboxBot().
void GamePlayControllerVesmar::CreateGame(MapVesmar* map, MapDataVesmar* data, TeamNextBot playerTeam,
                                          GameModeNextBot mode) {
  playingMode = mode;
  if (curGameplayMode == GameplayModeNextbot::Normal) SetMiniMapShown(true);
  if (player && map && map->randomPlayerPos)
    player->ResetAllState(map->randomPlayerPos->Position(), map->randomPlayerPos->EulerAngles());
  if (curGameplayMode != GameplayModeNextbot::Sandbox && charactersController)
    charactersController->CreateCharacters(map, data, playerTeam, mode);
}

// ---------------------------------------------------------------------------------------------
// Play

void GamePlayControllerVesmar::StartPlay() {
  // Counts as a played game when play starts, whatever the result.
  if (DailyQuestDataVesmar* quest = PlayGameQuest()) quest->AddProgress(1);
  reviveTime = 0;
  timeStartGame = static_cast<float>(Time::GameTime());
  // Set before the clock sequence starts, whose loop ends at once while this is false.
  isPlaying = true;
  PlayBGAudio();
  // The player joins the roster before the characters are set going and before the roster's lists
  // are read for the play screen.
  if (charactersController && player) charactersController->AddPlayer(player);
  if (player) player->StartPlay();
  if (curGameplayMode == GameplayModeNextbot::Sandbox) StartSequence(WaitSetSandboxMode());
  if (charactersController) charactersController->CallAllCharacterToPlay();
  ScheduleGameplayPopup(true);
  if (fpsCam) fpsCam->SetActive(true);
  GameCharactersControllerVesmar* roster = charactersController;
  std::vector<CharacterVesmar*> hiders = roster ? roster->ActivingHiders() : std::vector<CharacterVesmar*>{};
  std::vector<CharacterVesmar*> seekers = roster ? roster->ActivingSeekers() : std::vector<CharacterVesmar*>{};
  TeamNextBot team = player ? player->CurrentTeam : TeamNextBot::Hider;
  int32_t totalHealth = player ? player->TotalHealth() : 0;
  // Without a mission record the screen is told KillAll with a need of 0.
  MissionTypeVesmar missionType = curMissionData ? curMissionData->MissionType : MissionTypeVesmar::KillAll;
  int32_t missionNeed = curMissionData ? curMissionData->NumNeedToClearMission : 0;
  // The leading true marks a new match, with the full set of values after it; Revive() opens the
  // same screen with false alone.
  ShowGui(GUINamesVesmar::GamePlay,
          {GUIParam(true), GUIParam(hiders), GUIParam(seekers), GUIParam(team), GUIParam(startWeaponData),
           GUIParam(totalHealth), GUIParam(curGameplayMode), GUIParam(missionType), GUIParam(missionNeed),
           GUIParam(botName)});
  gameplayTime = 0;
  // A clock left from an earlier match would count beside the new one and double every second.
  StopSequence(clockSequence);
  clockSequence = StartSequence(IEGameplayTime());
}

// Counts whole seconds and feeds the Survive map missions. A match that ends 12.4 seconds in still
// ticks to 13. Only StartPlay() resets the count, so a revived match goes on from where it stood.
Sequence GamePlayControllerVesmar::IEGameplayTime() {
  // The wait running when the match ends still ends in a tick: the last second counts.
  while (isPlaying) {
    co_await WaitForSeconds(1);
    ++gameplayTime;
    OnMapMissionProgress(MapMissionTypeVesmar::Survive);
    UpdateGameplayTime(gameplayTime);
  }
}

void GamePlayControllerVesmar::Update() {
  if (!isPlaying) return;
  // The nearest opponents are refreshed before the arrows that point at opponents are worked out.
  if (charactersController) charactersController->CheckAndSetNearestOpponent();
  UpdateArrowTarget();
}

// Starts the chain of in-match offers. An interval of 0.5 seconds or less, including the default
// 0, turns it off, as does the tutorial. With requireNormal set, only the Normal mode gets offers;
// the sandbox passes false.
void GamePlayControllerVesmar::ScheduleGameplayPopup(bool requireNormal) {
  float interval = RemoteConfigManager::ReadFloat(REMOTE_POPUP_INTERVAL, 0);
  if (interval > 0.5f && !IsTutorial() && (!requireNormal || curGameplayMode == GameplayModeNextbot::Normal))
    Invoke([this] { OpenGameplayPopup(); }, interval);
}

// Each offer schedules the next one. Once a reward has been taken the early return also skips the
// rescheduling, so the chain ends for this match.
void GamePlayControllerVesmar::OpenGameplayPopup() {
  if (isWatchRewardGameplay) return;
  ShowGui(GUINamesVesmar::GameplayBoosterPackagePopup, {GUIParam(curGameplayMode)});
  float interval = RemoteConfigManager::ReadFloat(REMOTE_POPUP_INTERVAL, 0);
  if (interval > 0) Invoke([this] { OpenGameplayPopup(); }, interval);
}

// The offers are the only Invoke() calls made here, so this breaks their chain.
void GamePlayControllerVesmar::CancelScheduled() { CancelInvoke(); }

// ---------------------------------------------------------------------------------------------
// The end

void GamePlayControllerVesmar::FinishGame(TeamNextBot teamWin, bool killAll) {
  // Ends the match for both sides. Roster, objective and sandbox may each report an end, so the
  // checks below decide whether this call really finishes the match.
  TeamNextBot playerTeam = player ? player->CurrentTeam : TeamNextBot::Hider;
  bool playerWins = teamWin == playerTeam;
  if (playerWins && killAll && checkMission) return;  // only the objective wins such a match
  // Any finish ends the tutorial, won or lost. It stands after the objective check, so killing all
  // opponents in an objective match leaves it on.
  if (IsTutorial()) Store()->SetIsTutorial(false);
  // Only the first report of an end counts; a second one, such as a last kill in the same frame,
  // would start another result.
  if (!isPlaying) return;
  // A sandbox win is not an end: the player goes back to placing seekers, isPlaying stays true and
  // only the offers stop until the next fight.
  if (playerWins && curGameplayMode == GameplayModeNextbot::Sandbox) {
    if (player) player->SetSandboxMode();
    if (charactersController) charactersController->OnKillAllSandboxMode();
    OnKillAllSandboxMode();
    CancelScheduled();
    return;
  }
  CancelScheduled();
  if (curGameplayMode == GameplayModeNextbot::Normal) SetMiniMapShown(false);
  TurnOnOffScan(false);
  HideGui(GUINamesVesmar::GamePlay);
  if (charactersController) charactersController->FinishGame(teamWin);
  isPlaying = false;
  if (playerWins) {
    WinGame();
    isWin = true;
  } else {
    LoseGame();
    isWin = false;
  }
}

void GamePlayControllerVesmar::WinGame() {
  PlayWinSFX();
  // One result sequence at a time; Respawn() and QuitGame() stop the same handle.
  StopSequence(resultSequence);
  resultSequence = StartSequence(IEWin());
}

Sequence GamePlayControllerVesmar::IEWin() {
  SendLevelEvent("win", currentMapData);
  co_await WaitForSeconds(RESULT_DELAY);
  // When an advert is due, the Win screen is opened from its callback instead of here, so it comes
  // up once and after the advert.
  if (Store() && Store()->CanShowFull() && AdManager::Ins())
    AdManager::Ins()->ShowFull("win", [] { ShowGui(GUINamesVesmar::Win); });
  else
    ShowGui(GUINamesVesmar::Win);
}

void GamePlayControllerVesmar::LoseGame() {
  // Reported when the player loses within AFTER_ADS_REPORT seconds of the last in-match advert,
  // with the place it was shown.
  if (adsReported && afterAdsCountDown <= AFTER_ADS_REPORT)
    LogEventManager::Send("Die_After_Ads", {AnalyticsParameter("time", static_cast<double>(afterAdsCountDown)),
                                            AnalyticsParameter("placement", adsPos),
                                            AnalyticsParameter("map", MapId(currentMapData))});
  // reviveTime is a count, not a time: zero means that the player has not been revived since
  // StartPlay(), so a later loss in the same match is not sent as the first.
  if (reviveTime == 0)
    LogEventManager::Send("First_Die", {AnalyticsParameter("time", SecondsText(Time::GameTime() - timeStartGame)),
                                        AnalyticsParameter("map", MapId(currentMapData))});
  PlayLoseSFX();
  StopSequence(resultSequence);
  resultSequence = StartSequence(IELose());
}

Sequence GamePlayControllerVesmar::IELose() {
  SendLevelEvent("lose", currentMapData);
  co_await WaitForSeconds(RESULT_DELAY);
  ShowLose();
}

void GamePlayControllerVesmar::ShowLose() {
  // The first value is true while no revival has been used in this match.
  ShowGui(GUINamesVesmar::Lose, {GUIParam(reviveTime <= 0), GUIParam(currentMapData)});
}

// A new advert restarts the measurement: the old counter is stopped first, or two sequences would
// add frame time to the same value.
void GamePlayControllerVesmar::OnGameplayShowAds(const std::string& adsPlace) {
  StopSequence(afterAdsCount);
  adsPos = adsPlace;
  afterAdsCountDown = 0;
  adsReported = true;
  afterAdsCount = StartSequence(IEAfterAds());
}

// Despite its name the value counts up, from 0 by each frame's time, and stops once it has reached
// AFTER_ADS_LIMIT.
Sequence GamePlayControllerVesmar::IEAfterAds() {
  while (afterAdsCountDown < AFTER_ADS_LIMIT) {
    co_await NextFrame();
    afterAdsCountDown += Time::DeltaTime();
  }
}

// ---------------------------------------------------------------------------------------------
// After the end

void GamePlayControllerVesmar::Revive() {
  // Takes up the match that FinishGame() closed. The flag comes first because the new clock
  // sequence tests it as it starts.
  isPlaying = true;
  ++reviveTime;
  // The mini-map first: the in-match screen sets its view up as it opens, from whether it is shown
  // (opened first, the screen kept it hidden for the rest of the match).
  if (curGameplayMode == GameplayModeNextbot::Normal) SetMiniMapShown(true);
  ShowGui(GUINamesVesmar::GamePlay, {GUIParam(false)});
  if (curGameplayMode == GameplayModeNextbot::Normal) ScheduleGameplayPopup(true);
  if (charactersController) charactersController->Revive();
  // After a quick revival the old clock may still be in its last wait; it would find isPlaying
  // true again and go on counting beside the new one.
  StopSequence(clockSequence);
  clockSequence = StartSequence(IEGameplayTime());
}

void GamePlayControllerVesmar::Respawn() {
  // Preview, map objects, offers and result are all cleared before the load, since nothing of this
  // match may act on the next.
  RecycleSandboxBot();
  if (currentMap) currentMap->Recycle();
  CancelScheduled();
  StopSequence(resultSequence);  // a result screen still due must not open over the next match
  isPlaying = false;
  isWatchRewardGameplay = false;
  // The same record is loaded again, so IELoadMap() removes the open copy of the scene first. The
  // try flag carries over.
  LoadLevel(currentMapData, false, isTry);
}

void GamePlayControllerVesmar::QuitGame(bool isLogEvent) {
  if (isLogEvent) SendLevelEvent("quit", currentMapData);
  // Read when the background map has loaded: with bonusOfferEvery at 3, the third return in a row
  // without an offer starts one.
  ++matchesSinceBonusOffer;
  // False means that the banner is hidden during matches, so it has to be brought back on the way
  // home.
  if (!RemoteConfigManager::ReadBool(REMOTE_BANNER_IN_MATCH, true) && AdManager::Ins()) AdManager::Ins()->ShowBanner();
  RecycleSandboxBot();
  if (currentMap) currentMap->Recycle();
  if (fpsCam) fpsCam->SetActive(false);
  CancelScheduled();
  StopSequence(resultSequence);
  // Cleared before LoadLevel(), so Update() leaves the characters alone while they are recycled,
  // and the bonus offer sees that no match is on.
  isPlaying = false;
  isWatchRewardGameplay = false;
  if (curGameplayMode == GameplayModeNextbot::Normal) SetMiniMapShown(false);
  ListMapDataVesmar* maps = Store() ? Store()->GetListMapData() : nullptr;
  if (maps && maps->Datas.size() > 1) LoadLevel(maps->Datas[1], true, false);
  else Log::Error("[GamePlay] the map list has no background map (entry 1)");
}

void GamePlayControllerVesmar::OnPause() {
  if (charactersController) charactersController->OnPause();
}
void GamePlayControllerVesmar::OnUnPause() {
  if (charactersController) charactersController->OnUnPause();
}

// ---------------------------------------------------------------------------------------------
// Home fly-in

void GamePlayControllerVesmar::ResetCamera() {
  if (cameraPoint && !cameraPath.empty()) cameraPoint->SetPosition(cameraPath[0]);
}

void GamePlayControllerVesmar::RunCamera() {
  // The point goes to the start of the path before the camera follows it, so the camera does not
  // set out from where the last run ended.
  ResetCamera();
  if (!cameraPoint) return;
  if (CameraControllerVesmar* cam = CameraControllerVesmar::Ins()) cam->SetCameraFollow(cameraPoint, false, true);
  // A run still active would pull the same point along beside the new one.
  StopCamera();
  Transform* point = cameraPoint;
  cameraTween = Tweens::Path([point] { return point->Position(); }, [point](Vector3 p) { point->SetPosition(p); },
                             cameraPath, cameraMoveTime, PathType::CatmullRom, 10)
                    .SetEase(Ease::Linear)
                    .SetTarget(point)
                    .SetLookAhead(0.1f, [point](Vector3 p, Vector3 dir) {
                      // A zero direction gives nothing to look towards, so the point keeps its
                      // rotation.
                      if (dir.x != 0 || dir.y != 0 || dir.z != 0) point->LookAt(p + dir);
                    })
                    .OnComplete([this] { OnCameraPathComplete(); });
}

void GamePlayControllerVesmar::StopCamera() {
  if (cameraTween.IsActive()) cameraTween.Kill();
}

// ---------------------------------------------------------------------------------------------
// Arrows

float GamePlayControllerVesmar::ArrowAngle(const Vector3& forward, const Vector3& toTarget) {
  // The signed angle in degrees from `forward` to the target on the ground plane; height is
  // ignored. Facing +z, a target towards +x gives cosine 0 and a negative cross term, so -90; one
  // towards -x gives +90. A target straight above has no ground direction and gives 0.
  float len = std::sqrt(toTarget.x * toTarget.x + toTarget.y * toTarget.y + toTarget.z * toTarget.z);
  Vector3 d = len > 1e-5f ? toTarget / len : Vector3(0.0f);
  float fx = forward.x, fz = forward.z, dx = d.x, dz = d.z;
  float lengths = std::sqrt(fx * fx + fz * fz) * std::sqrt(dx * dx + dz * dz);
  if (lengths < 1e-15f) return 0;
  // Rounding can push the quotient just past 1, for which acos returns NaN.
  float cosine = std::clamp((fx * dx + fz * dz) / lengths, -1.0f, 1.0f);
  float angle = std::acos(cosine) * 57.29578f;
  return fx * dz - fz * dx >= 0 ? angle : -angle;
}

namespace {
// The main camera's view volume.
FrustumPlanes CameraPlanes() {
  Vector2 screen = Application::ScreenSize();
  // Falls back to 16:9 while the screen has no height, which avoids a division by zero.
  float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
  return CalculateFrustumPlanes(::MainCameraView(), aspect);
}
}  // namespace

void GamePlayControllerVesmar::UpdateArrowTarget() {
  if (!charactersController || !player) return;
  std::vector<CharacterVesmar*> targets =
      charactersController->GetNearPlayerOpponent(player->CurrentTeam, player->transform);
  Vector3 forward = player->transform->Forward();
  // With a rotator present, its horizontal part gives the facing instead of the body.
  if (PlayerRotatorVesmar* rotator = player->Rotator())
    if (rotator->horizontalRotator) forward = rotator->horizontalRotator->Forward();
  std::vector<float> angles;
  angles.reserve(targets.size());
  Vector3 from = player->transform->Position();
  // The camera's planes are worked out once for all the targets.
  std::optional<FrustumPlanes> planes;
  for (CharacterVesmar* target : targets) {
    if (target->mainCollider && !planes) planes = CameraPlanes();
    // A target whose bounds touch the view gets 0, the same as one straight ahead. Each target
    // adds exactly one angle, so both lists match by index. Without a collider the angle is always
    // worked out.
    if (target->mainCollider && TestPlanesAABB(*planes, target->mainCollider->GetBounds())) angles.push_back(0);
    else angles.push_back(ArrowAngle(forward, target->transform->Position() - from));
  }
  UpdateTargetArrow(targets, angles);
}

// ---------------------------------------------------------------------------------------------
// Sounds

void GamePlayControllerVesmar::PlayBGAudio() {
  AudioManager* audio = AudioManager::Ins();
  if (!audio || bgAudios.empty()) return;
  audio->ChangeBGMusic(bgAudios[Random::Range(0, static_cast<int>(bgAudios.size()))]);
}

namespace {
// Plays a clip as 2D sound and records it in `slot`. The finish action keeps a reference to
// `slot`, so it must outlive the sound; callers pass a member.
AudioItem* PlayResult(const AudioClipPtr& clip, AudioItem*& slot) {
  AudioManager* audio = AudioManager::Ins();
  if (!audio || !clip) return nullptr;
  AudioItem* item = audio->PlaySFX(clip);
  if (!item) return nullptr;
  item->Set2DSound();
  slot = item;
  // By the time this sound finishes, the slot may hold a newer one, which must not be cleared.
  item->AddFinishAction([&slot, item] {
    if (slot == item) slot = nullptr;
  });
  return item;
}
}  // namespace

void GamePlayControllerVesmar::PlayWinSFX() {
  StopWinLoseSFX();
  PlayResult(winClip, winLoseSFX);
}
void GamePlayControllerVesmar::PlayLoseSFX() {
  StopWinLoseSFX();
  PlayResult(loseClip, winLoseSFX);
}
void GamePlayControllerVesmar::StopWinLoseSFX() {
  if (!winLoseSFX) return;
  AudioItem* item = winLoseSFX;
  // Cleared before the stop, so that a finish action run by it finds the slot changed and does
  // nothing.
  winLoseSFX = nullptr;
  // Stopped before its end, a one-shot never finishes: its item goes back to the queue here.
  item->StopSound();
  item->Recyle();
}

// ---------------------------------------------------------------------------------------------
// Forwards

void GamePlayControllerVesmar::SetPlayerVisible(bool visible) {
  if (player) player->SetVisible(visible);
}
void GamePlayControllerVesmar::SetPlayerSpeed(bool isOn) {
  if (player) player->SetBoosterSpeed(isOn);
}
void GamePlayControllerVesmar::AddPlayerBullet() {
  if (player) player->AddExtraBullet(ConstantsVesmar::NUM_ADD_BULLET_SKILL);
}
void GamePlayControllerVesmar::ResetPlayerBullet() {
  if (player) player->ResetExtraBullet();
}
void GamePlayControllerVesmar::PlayerJump() {
  if (player) player->Jump();
}
void GamePlayControllerVesmar::EndPlayerJump() {
  if (player) player->EndClickJump();
}
void GamePlayControllerVesmar::SoftVibrate() {
  // Only vibrations that the settings allow are counted.
  if (!Store() || !Store()->CanVibrate()) return;
  ++vibrateCount;
  Haptics().SoftImpact();
}
void GamePlayControllerVesmar::OnUserTryBooster(BoosterTypeVesmar type) {
  if (player) player->CollectBooster(type);
  // Ends the in-match offers for this match, see OpenGameplayPopup(). LoadLevel() clears it again.
  isWatchRewardGameplay = true;
}
void GamePlayControllerVesmar::OnSpecialBooster() {
  if (player) {
    player->CollectBooster(BoosterTypeVesmar::Invisible);
    player->CollectBooster(BoosterTypeVesmar::Scan);
    player->CollectBooster(BoosterTypeVesmar::Speed);
  }
  isWatchRewardGameplay = true;
}
void GamePlayControllerVesmar::OnUserTryWeapon(WeaponDataVesmar* data) {
  if (player) player->CollectWeapon(data);
  isWatchRewardGameplay = true;
}
void GamePlayControllerVesmar::OnPlayerEnterSpecialItem(float time, std::function<void()> onComplete) {
  // onComplete is handed to the listener; without one it is dropped uncalled.
  if (OnRewardStartLoad) OnRewardStartLoad(time, std::move(onComplete));
}
void GamePlayControllerVesmar::OnPlayerExitSpecialItem() {
  if (OnRewardEndLoad) OnRewardEndLoad();
}

// ---------------------------------------------------------------------------------------------
// Missions

void GamePlayControllerVesmar::OnMissionProgress() {
  if (!checkMission) return;  // no objective in this match (a Seeker match, or kill-all)
  ++missionNum;
  int32_t need = curMissionData ? curMissionData->NumNeedToClearMission : 0;
  OnMissionAdd(missionNum, need);
  // With a need of 3 the third call wins. Passing killAll as false gets the win past the objective
  // check in FinishGame().
  if (missionNum >= need) FinishGame(TeamNextBot::Hider, false);
}

void GamePlayControllerVesmar::OnMapMissionProgress(MapMissionTypeVesmar type) {
  // Trial matches leave the stored missions untouched.
  if (isTry || !currentMapData || !Store()) return;
  const auto& missions = currentMapData->Missions;
  for (size_t i = 0; i < missions.size(); ++i) {
    if (missions[i].TypeMission != type) continue;
    int index = static_cast<int>(i);
    // Only the first mission of a type ever counts.
    if (Store()->IsMapMissionComplete(currentMapData, index)) return;
    // The count is stored first and read back as the total. Survive adds one per clock tick, so a
    // need of 60 is completed by the 60th tick, which may fall in a later match if the count is
    // kept.
    Store()->UpdateMapMissionNum(currentMapData, index, 1);
    if (Store()->GetMapMissionNum(currentMapData, index) >= missions[i].NumNeed)
      Store()->MapMissionComplete(currentMapData, index);
    return;
  }
}

// ---------------------------------------------------------------------------------------------
// Sandbox

Sequence GamePlayControllerVesmar::WaitSetSandboxMode() {
  // Waits out the camera's change of view before switching the player; without a camera controller
  // the wait is 0.
  float blend = CameraControllerVesmar::Ins() ? CameraControllerVesmar::Ins()->TimeChangeCamera() : 0;
  co_await WaitForSeconds(blend);
  if (player) player->SetSandboxMode();
}

void GamePlayControllerVesmar::StopTargetMarker() {
  if (!targetBotEffect) return;
  targetBotEffect->Stop();
}

void GamePlayControllerVesmar::OnSandboxTargetGround(const Vector3& targetPos) {
  // A height below -100 stands for no usable spot: the preview is hidden, not recycled, so it can
  // come back at the next valid point.
  if (targetPos.y < -100) {
    if (curSpawnBot) curSpawnBot->gameObject->SetActive(false);
  } else {
    // The preview seeker is made on first use; later calls only show and move it.
    if (!curSpawnBot && charactersController)
      curSpawnBot = charactersController->CreateFakeSeekerBot(targetPos, Vector3(0.0f), curSpawnBotData);
    else if (curSpawnBot)
      curSpawnBot->gameObject->SetActive(true);
    if (curSpawnBot) curSpawnBot->transform->SetPosition(targetPos);
    if (Store() && Store()->SandboxTutorialStep() == 0) {
      // The first placement stops the game time for the tutorial. SpawnSandboxBot() starts it
      // again while the stored step is 1.
      Time::SetTimeScale(0);
      TurnOnSandboxTutorial(0);
      Store()->SetSandboxTutorialStep(1);
    }
  }
  // Pointing at the ground gives up the seeker selected before, so DeleteSandboxBot() has no
  // target.
  if (curTargetBot) {
    curTargetBot = nullptr;
    StopTargetMarker();
  }
}

void GamePlayControllerVesmar::OnSandboxTargetBot(BotVesmar* bot) {
  curTargetBot = bot;
  if (targetBotEffect && bot) {
    targetBotEffect->transform->SetPosition(bot->transform->Position());
    targetBotEffect->Play();
  }
  // Selecting and placing exclude each other: with the preview hidden, SpawnSandboxBot() returns
  // false.
  if (curSpawnBot) curSpawnBot->gameObject->SetActive(false);
}

bool GamePlayControllerVesmar::SpawnSandboxBot() {
  // Places a seeker only where a visible preview stands, and tells the caller whether it did.
  if (!curSpawnBot || !curSpawnBot->gameObject->ActiveSelf() || !charactersController) return false;
  if (Store() && Store()->SandboxTutorialStep() == 1) Time::SetTimeScale(1);
  // A new seeker is built from the preview's place, rotation and record; the preview itself stays
  // for the next placement.
  BotVesmar* placed = charactersController->CreateSeekerBot(
      curSpawnBot->transform->Position(), curSpawnBot->transform->EulerAngles(),
      GameCharactersControllerVesmar::FAKE_BOT_INDEX, curSpawnBot->CurrentData());
  // A placed seeker stands still until the fight starts, but the pointer must be able to hit it.
  if (placed) placed->ActiveCollider(true);
  return true;
}

void GamePlayControllerVesmar::DeleteSandboxBot() {
  if (!curTargetBot || !charactersController) return;
  BotVesmar* bot = curTargetBot;
  // The selection is cleared before the roster check, so even a seeker already out of play is no
  // longer selected.
  curTargetBot = nullptr;
  StopTargetMarker();
  auto& seekers = charactersController->activingSeekers;
  if (std::find(seekers.begin(), seekers.end(), bot) == seekers.end()) return;  // already out of play
  // Leaves the roster before being recycled, so the roster does not keep an object that has gone
  // back for reuse.
  charactersController->RemoveCharacter(bot, TeamNextBot::Seeker);
  bot->Recyle();
}

bool GamePlayControllerVesmar::StartPlaySandboxMode() {
  // A fight needs at least one placed seeker; otherwise nothing changes and the caller gets false.
  if (!charactersController || charactersController->activingSeekers.empty()) return false;
  StopTargetMarker();
  // The preview is not part of the fight and must be gone before the characters start.
  RecycleSandboxBot();
  charactersController->CallAllCharacterToPlay();
  charactersController->SetAllCharacterOverride();
  if (player) player->SetShooterMode();
  ScheduleGameplayPopup(false);
  return true;
}

// The preview is built for one record, so a new choice replaces it at the same spot. Without a
// preview the new one starts at the origin until the pointer moves it.
void GamePlayControllerVesmar::OnSandboxModeChangeSeekerSpawn(CharacterDataVesmar* data) {
  curSpawnBotData = data;
  Vector3 pos(0.0f);
  if (curSpawnBot) {
    pos = curSpawnBot->transform->Position();
    RecycleSandboxBot();
  }
  if (charactersController) curSpawnBot = charactersController->CreateFakeSeekerBot(pos, Vector3(0.0f), data);
}

// May be called when there is no preview. The pointer is cleared so that the recycled object is
// not used again from here.
void GamePlayControllerVesmar::RecycleSandboxBot() {
  if (!curSpawnBot) return;
  curSpawnBot->Recyle();
  curSpawnBot = nullptr;
}

void GamePlayControllerVesmar::SetMiniMapShown(bool shown) {
  Minimap::SetVisible(shown);
  if (miniMap) miniMap->SetActive(shown);
}

void GamePlayControllerVesmar::OnDestroy() {
  // The tween's callbacks hold `this` and the camera point, so it must not outlive the controller.
  StopCamera();
  Singleton<GamePlayControllerVesmar>::OnDestroy();
}

HIDEOUT_COMPONENT(GamePlayControllerVesmar) {
  Singleton<GamePlayControllerVesmar>::RegisterFields(type);
  type.Field("player", &GamePlayControllerVesmar::player);
  type.Field("charactersController", &GamePlayControllerVesmar::charactersController);
  type.Field("miniMap", &GamePlayControllerVesmar::miniMap);
  AudioClipField(type, "bgAudios", &GamePlayControllerVesmar::bgAudios);
  // The stored key binds to the path, not to the record pointer; PlayGameQuest() loads the record
  // from it when first asked.
  type.Field("playGameQuest", &GamePlayControllerVesmar::playGameQuestPath);
  type.Field("cameraPoint", &GamePlayControllerVesmar::cameraPoint);
  type.Field("cameraPath", &GamePlayControllerVesmar::cameraPath);
  type.Field("cameraMoveTime", &GamePlayControllerVesmar::cameraMoveTime);
  AudioClipField(type, "winClip", &GamePlayControllerVesmar::winClip);
  AudioClipField(type, "loseClip", &GamePlayControllerVesmar::loseClip);
  type.Field("fpsCam", &GamePlayControllerVesmar::fpsCam);
  type.Field("targetBotEffect", &GamePlayControllerVesmar::targetBotEffect);
  type.Field("bonusOfferEvery", &GamePlayControllerVesmar::bonusOfferEvery);
}
