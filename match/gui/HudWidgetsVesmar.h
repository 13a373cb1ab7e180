#pragma once
// The smaller companions of the in-match screen: the team count bar, the off-screen arrows, the
// hint hands, the tutorial overlay's hole, the boss bar and the count-down overlay.
#include <cstdint>
#include <functional>
#include <vector>

#include "match/input/ActionEvent.h"
#include "match/vocabulary/Vocabulary.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

class CharacterVesmar;

class GameStatusBarVesmar : public Component {
 public:
  // Authored.
  Image* progressBar = nullptr;
  float timeDoProgress = 0.2f;
  std::vector<Image*> seekerAvatarImages;
  Text* numOfSeekerText = nullptr;
  Text* numOfHiderText = nullptr;

  TweenRef currentTween;
  static inline int32_t numOfSeeker = 0;
  static inline int32_t numOfHider = 0;
  static int32_t NumOfSeeker() { return numOfSeeker; }
  static int32_t NumOfHider() { return numOfHider; }

  void SetUp(const std::vector<CharacterVesmar*>& hiders, const std::vector<CharacterVesmar*>& seekers);
  void UpdateCharacterNum(CharacterVesmar* character, TeamNextBot team, int delta);

  void Awake() override;
  void OnDestroy() override;

 private:
  float Ratio() const;
  void ShowCounts();
  uint64_t subscription = 0;
};

class TargetArrowControllerVesmar : public Component {
 public:
  // Authored.
  Transform* targetArrow = nullptr;
  float arrowRotateSpeed = 360;

  bool IsActive = false;
  int32_t targetId = 0;
  float targetAngle = 0;

  void UpdateTargetAngle(float angle);
  void Update() override;
  // The arrow graphic's turn about z, in -180..180.
  float CurrentAngle() const;

 private:
  void SetAngle(float z);
};

class HintHandControllerVesmar : public Component {
 public:
  // Authored.
  Vector2 startPos{0};
  Vector2 endPos{0};
  RectTransform* rectTrans = nullptr;
  float moveTime = 1;
  float totalShowTime = 0;
  bool isTimeScale = false;

  TweenRef moveTween;
  TweenRef hideCall;

  void OnEnable() override;
  void OnDisable() override;
};

// The hole of the tutorial overlay: while active it takes touches only outside its own
// rectangle, so a touch inside reaches the control beneath; while inactive it takes them all.
class TutorialHoleControllerVesmar : public Image {
 public:
  bool isActive = true;  // authored
  bool Raycast(Vector2 screenPoint) const override;
};

class BossHPBarVesmar : public Component {
 public:
  Image* progressBar = nullptr;
  float timeDoProgress = 0.2f;
  GameObject* barGroup = nullptr;  // authored: shown from the first report of a match
  TweenRef currentTween;

  // Hides the bar until the next report (a new match).
  void ResetBar();

  void Start() override;
  void OnDestroy() override;
  void OnBossHP(int32_t current, int32_t total);

 private:
  bool subscribed = false;
};

class StartGameCountDownVesmar : public Component {
 public:
  Text* countDownText = nullptr;
  bool IsRunning = false;

  void Awake() override;
  void CountDown(float time, std::function<void()> finish);
  // The same count-down without IsRunning; `finish` runs before the overlay hides.
  void CoutDownShowFull(float time, std::function<void()> finish);

 private:
  TweenRef tween;
  bool showing = false;
};
