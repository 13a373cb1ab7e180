#pragma once
// The spine of a match: map loading, role choice, creation, play, the clock, the one end
// decision, result screens, revive, respawn and the way home. Lives in the main scene.
#include <functional>
#include <string>
#include <vector>

#include "match/input/ActionEvent.h"
#include "match/vocabulary/Vocabulary.h"
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/sequence.h"
#include "platform/tween.h"
#include "runtime/common/Singleton.h"

class PlayerVesmar;
class GameCharactersControllerVesmar;
class CharacterVesmar;
class BotVesmar;
class MapVesmar;
class MapDataVesmar;
class WeaponDataVesmar;
class CharacterDataVesmar;
class MissionDataVesmar;
class DailyQuestDataVesmar;
class SkyboxControllerVesmar;
class ParticleSystem;
class Collider;
class AudioItem;

class GamePlayControllerVesmar : public Singleton<GamePlayControllerVesmar> {
 public:
  // ---- Authored ----
  PlayerVesmar* player = nullptr;
  GameCharactersControllerVesmar* charactersController = nullptr;
  GameObject* miniMap = nullptr;            // the mini-map screen object; shown only in Normal gameplay
  std::vector<AudioClipPtr> bgAudios;       // match music; one drawn per match
  SkyboxControllerVesmar* skyboxController = nullptr;
  DailyQuestDataVesmar* playGameQuest = nullptr;  // authored as its asset path (playGameQuest)
  std::string playGameQuestPath;
  Transform* cameraPoint = nullptr;         // followed by the home camera during the fly-in
  std::vector<Vector3> cameraPath;          // fly-in waypoints
  float cameraMoveTime = 10;                // fly-in seconds
  AudioClipPtr winClip, loseClip;
  GameObject* fpsCam = nullptr;             // first-person rig: on in a match, off at home
  ParticleSystem* targetBotEffect = nullptr;  // sandbox selection marker
  int32_t bonusOfferEvery = 3;              // the bonus-match offer greets every n-th return home (0: never)

  // ---- Run-time ----
  AudioItem* winLoseSFX = nullptr;
  TweenRef cameraTween;
  float timeStartGame = 0;
  int32_t reviveTime = 0;
  bool isWatchRewardGameplay = false;
  bool isWin = false;
  GameplayModeNextbot curGameplayMode = GameplayModeNextbot::Normal;
  WeaponDataVesmar* startWeaponData = nullptr;
  bool checkMission = false;
  int32_t missionNum = 0;
  float afterAdsCountDown = 0;
  SequenceHandle afterAdsCount = 0;
  std::string adsPos;
  int32_t gameplayTime = 0;
  MissionDataVesmar* curMissionData = nullptr;
  BotVesmar* curSpawnBot = nullptr;
  BotVesmar* curTargetBot = nullptr;
  CharacterDataVesmar* curSpawnBotData = nullptr;
  bool isTry = false;
  int vibrateCount = 0;  // soft pulses asked for (no haptics device on desktop)
  // The next map load opens the team selection instead of setting up a Hider match with the
  // equipped weapon (the home screen's role button asks for it).
  bool chooseRoleOnLoad = false;
  int32_t matchesSinceBonusOffer = 0;  // matches left since the bonus-match offer last showed

  // ---- Events ----
  static inline ActionEvent<bool> TurnOnOffScan;                         // every bot subscribes
  std::function<void(float, std::function<void()>)> OnRewardStartLoad;  // single subscriber
  std::function<void()> OnRewardEndLoad;                                 // single subscriber
  ActionEvent<const std::vector<CharacterVesmar*>&, const std::vector<float>&> UpdateTargetArrow;
  ActionEvent<int, int> OnMissionAdd;        // current, needed
  ActionEvent<> OnCameraPathComplete;
  ActionEvent<int> UpdateGameplayTime;       // seconds
  ActionEvent<> OnKillAllSandboxMode;
  ActionEvent<int> TurnOnSandboxTutorial;    // step

  // ---- Properties ----
  static GamePlayControllerVesmar* instance() { return Ins(); }
  const std::vector<std::string>& BotName() const { return botName; }
  MapVesmar* CurrentMap() const { return currentMap; }
  bool IsPlaying() const { return isPlaying; }
  MapDataVesmar* CurrentMapData() const { return currentMapData; }
  GameModeNextBot PlayingMode() const { return playingMode; }
  GameplayModeNextbot CurGameplayMode() const { return curGameplayMode; }
  CharacterDataVesmar* CurSpawnBotData() const { return curSpawnBotData; }
  bool IsTry() const { return isTry; }
  PlayerVesmar* CurrentPlayer() const { return player; }
  GameCharactersControllerVesmar* CharactersController() const { return charactersController; }
  bool CanUseSkill() const;  // the player can act and a match runs
  bool CanReload() const;    // CanUseSkill and the player can reload

  // ---- Flow ----
  // Loads a map scene; unless a start load, continues into a Hider match.
  void LoadLevel(MapDataVesmar* mapData, bool isStartLoad, bool isTry);
  // Called by the map on its first frame: records it and recycles every bot.
  void SetCurrentMap(MapVesmar* map);
  void ChooseHiderRole(WeaponDataVesmar* weaponData, GameModeNextBot mode);
  void ChooseSeekerRole(CharacterDataVesmar* characterData, GameModeNextBot mode);
  void CreateGame(MapVesmar* map, MapDataVesmar* data, TeamNextBot playerTeam, GameModeNextBot mode);
  // Starts the match once the role screen closes.
  void StartPlay();
  // The one end decision of a match.
  void FinishGame(TeamNextBot teamWin, bool killAll);
  void WinGame();
  void LoseGame();
  void ShowLose();
  void Revive();
  void Respawn();
  void QuitGame(bool isLogEvent);
  void OpenGameplayPopup();
  // Restarts the after-advertisement count for the placement just shown.
  void OnGameplayShowAds(const std::string& adsPlace);
  void OnPause();
  void OnUnPause();

  // ---- Home fly-in ----
  void RunCamera();
  void ResetCamera();
  void StopCamera();

  // ---- Arrows ----
  void UpdateArrowTarget();
  // Signed horizontal angle in degrees from `forward` to the direction `toTarget` (x and z only).
  static float ArrowAngle(const Vector3& forward, const Vector3& toTarget);

  // ---- Sounds ----
  void PlayBGAudio();
  void PlayWinSFX();
  void PlayLoseSFX();
  void StopWinLoseSFX();

  // ---- Forwards to the player ----
  void SetPlayerVisible(bool visible);
  void SetPlayerSpeed(bool isOn);
  void AddPlayerBullet();
  void ResetPlayerBullet();
  void PlayerJump();
  void EndPlayerJump();
  void SoftVibrate();
  void OnUserTryBooster(BoosterTypeVesmar type);
  void OnSpecialBooster();
  void OnUserTryWeapon(WeaponDataVesmar* data);
  void OnPlayerEnterSpecialItem(float time, std::function<void()> onComplete);
  void OnPlayerExitSpecialItem();

  // ---- Missions ----
  void OnMissionProgress();
  void OnMapMissionProgress(MapMissionTypeVesmar type);

  // ---- Sandbox ----
  Sequence WaitSetSandboxMode();
  void OnSandboxTargetGround(const Vector3& targetPos);
  void OnSandboxTargetBot(BotVesmar* bot);
  bool SpawnSandboxBot();
  void DeleteSandboxBot();
  bool StartPlaySandboxMode();
  void OnSandboxModeChangeSeekerSpawn(CharacterDataVesmar* data);

  // ---- Lifecycle ----
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Seconds of game time the result screens wait after the end (win and lose).
  static constexpr float RESULT_DELAY = 3.0f;
  // The after-advertisement count stops here; "Die_After_Ads" is sent up to 12 s.
  static constexpr float AFTER_ADS_LIMIT = 13.0f;
  static constexpr float AFTER_ADS_REPORT = 12.0f;

 private:
  void LoadMap(MapDataVesmar* mapData, bool isStartLoad);
  Sequence IELoadMap(MapDataVesmar* mapData, bool isStartLoad, int previousScene);
  void CompleteLoad(MapDataVesmar* mapData, bool isStartLoad, int previousScene);
  Sequence IEStartUp();
  Sequence IEGameplayTime();
  Sequence IEAfterAds();
  Sequence IEWin();
  Sequence IELose();
  void ScheduleGameplayPopup(bool requireNormal);
  // Back home on the background map: every bonusOfferEvery matches, the bonus-match offer.
  Sequence OfferBonusMatch(int scene);
  void CancelScheduled();
  void RecycleSandboxBot();
  void SetMiniMapShown(bool shown);
  void StopTargetMarker();
  DailyQuestDataVesmar* PlayGameQuest();

  std::vector<std::string> botName;
  MapVesmar* currentMap = nullptr;
  bool isPlaying = false;
  MapDataVesmar* currentMapData = nullptr;
  GameModeNextBot playingMode = GameModeNextBot::Normal;
  bool adsReported = false;  // an in-match advertisement was reported in this run
  SequenceHandle clockSequence = 0;
  SequenceHandle loadSequence = 0;
  int loadedScene = -1;  // build index of the open map scene
  SequenceHandle resultSequence = 0;
  SequenceHandle popupSequence = 0;
};
