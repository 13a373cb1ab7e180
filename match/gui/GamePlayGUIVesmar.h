#pragma once
// The heads-up display of a match: health, magazine, clock, objective, ally names, team counts,
// off-screen arrows, skill buttons with their rings, jump, pause, hints and the first-match
// tutorial overlay. It learns everything through the events of the player, the match controller,
// the roster and the touch regions.
#include <cstdint>
#include <functional>
#include <vector>

#include "match/vocabulary/Vocabulary.h"
#include "platform/ui.h"
#include "screens/framework/BaseGUI.h"

class SkillCallerVesmar;
class GameStatusBarVesmar;
class TargetArrowControllerVesmar;
class HintHandControllerVesmar;
class StartGameCountDownVesmar;
class CharacterVesmar;
class WeaponDataVesmar;
class PlayerVesmar;
class MinimapView;
class BossHPBarVesmar;

class GamePlayGUIVesmar : public BaseGUI {
 public:
  // Authored.
  SkillCallerVesmar *scanSkillCaller = nullptr, *invisibleSkillCaller = nullptr, *speedSkillCaller = nullptr,
                    *addBulletSkillCaller = nullptr;
  SkillCallerVesmar* reloadSkillCaller = nullptr;
  SkillCallerVesmar* fakeReloadSkillCaller = nullptr;
  SkillCallerVesmar* adsSkillCaller = nullptr;
  EventTrigger* jumpButton = nullptr;
  Image* jumpFill = nullptr;
  Button* pauseButton = nullptr;
  GameObject* hunterExtraGroup = nullptr;
  GameObject* bulletGroup = nullptr;
  Text* bulletText = nullptr;
  Image* bulletBarFill = nullptr;
  Text* hpText = nullptr;
  Image* hpBarFill = nullptr;
  Text* gameplayTimeText = nullptr;
  Text* timerText = nullptr;
  Text* missionText = nullptr;
  Text* extraMissionText = nullptr;
  GameStatusBarVesmar* statusBar = nullptr;
  std::vector<Text*> botNameText;
  Color aliveColor{1, 1, 1, 1};
  Color dieColor{0.9f, 0.3f, 0.3f, 1};
  std::vector<TargetArrowControllerVesmar*> targetArrows;
  Transform* arrowParent = nullptr;
  Prefab arrowTemplate;  // what a new arrow widget is made from when all are in use
  std::vector<HintHandControllerVesmar*> hintHands;
  GameObject* tutorialGroup = nullptr;
  GameObject* tutorialHunterGroup = nullptr;
  GameObject* sandboxModeGroup = nullptr;
  Button *spawnButton = nullptr, *changeSpawnButton = nullptr, *deleteButton = nullptr, *startPlayButton = nullptr;
  std::vector<GameObject*> sandboxTutorialGroups;
  std::vector<GameObject*> fightControls;  // hidden while sandbox seekers are placed
  StartGameCountDownVesmar* startGameCountDown = nullptr;
  MinimapView* minimapView = nullptr;
  BossHPBarVesmar* bossHPBar = nullptr;  // the corner map (shown in normal gameplay)

  void SetUp() override;
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;
  void Close(std::function<void()> finish = {}) override;
  void OnDestroy() override;
  // Esc, the window losing focus or the app being paused open the pause screen as the pause
  // button does (Esc again resumes). Sandbox: a picture file dropped on the window opens the look
  // picker, which makes a look of it.
  void Update() override;
  void OnApplicationPause(bool paused) override;
  // A match runs and nothing else holds the game still.
  bool CanPause() const;

  void SetButtonDisplay(TeamNextBot team, WeaponDataVesmar* weapon);
  void PauseFromOutside();
  void OnHpChange(float cur, float total);
  void OnBulletNumChange(int32_t cur, int32_t total);
  void UpdateMissionText(int cur, int total);
  void UpdateGameplayTime(int seconds);
  void UpdateJumpBar(float fill);
  void OnRemoveCharacter(CharacterVesmar* character, TeamNextBot team, int delta);
  void TurnOnHintHand(int32_t id);
  void OnPlayerCollectBooster(BoosterTypeVesmar type);
  void OnPlayerReload(float time);
  void StopReload();
  void OnUseReload();
  void OnPlayerEndReload();
  void OnPlayerEnterSpecialItem(float time, std::function<void()> onComplete);
  void OnPlayerExitSpecialItem();
  void OnPauseButtonClick();
  void TurnOffTutorial(Vector2 delta);
  void UpdateArrowTarget(const std::vector<CharacterVesmar*>& targets, const std::vector<float>& angles);
  TargetArrowControllerVesmar* GetNewTargetArrow();
  void OnJump();
  void EndClickJump();
  void OnUseGetWeapon();
  void TurnOnScan();
  void TurnOffScan();
  void TurnOnInvisible();
  void TurnOffInvisible();
  void OnStartSandboxMode();
  // Sandbox: the placing controls in place of the fight controls, or the other way round.
  void ShowPlacingControls(bool placing);
  void TurnOnTutorialSandboxMode(int step);

  bool IsTutorialShown() const { return tutorialShown; }

 private:
  void StartTutorial();
  void CheckPauseKeys();
  bool hadFocus = true;
  void PrepareMinimap();
  static PlayerVesmar* Player();
  std::vector<std::function<void()>> unsubscribe;  // run on destroy: class-wide events outlive screens
  bool tutorialShown = false;
};
