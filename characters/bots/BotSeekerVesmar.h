#pragma once
// The monster of the Seeker team: hunts the nearest Hider it sees (60 m, through walls) or, when
// the roster forces it, the visible player at any distance; strikes with its melee cone.
#include "characters/bots/BotVesmar.h"

class AudioItem;

class BotSeekerVesmar : public BotVesmar {
 public:
  static constexpr float SANDBOX_SPEED = 14;
  static constexpr float NORMAL_SPEED = 8;

  // Plays CurrentData's TargetClip when the hunt of the player starts (authored source).
  AudioItem* targetSFXPlayer = nullptr;
  Transform* target = nullptr;  // the opponent chased; null while wandering

  float RangeFollowPlayer() const { return rangeToSeeNearestOpponent; }
  bool IsAlly() const override;

  void SetData(CharacterDataVesmar* data, bool canOpenDoor, bool isMainAvatar) override;
  void GetWeapon(Component* model) override;
  void ResetAllState(Vector3 startPosition, Vector3 startRotate) override;
  void StartPlay() override;
  void StartAttack() override;
  void OnAttackEvent() override;
  void OnEndAttackEvent() override;
  void SetNearestOpponent(CharacterVesmar* opponent) override;
  void BeKilled(CharacterVesmar* agent) override;
  void Lose() override;
  void OnPause() override;
  void OnUnPause() override;

  void TurnOnOffScan(bool isVisible) override;
  bool CanSeeNearestOpponent() override;
  void OnNearesOpponentInRange() override;
  void RandomMove() override;

  static void RegisterFields(class ComponentType& type);

 private:
  // The chase re-plans only when the quarry has moved this far from the planned destination, or
  // when the walk is no longer the one planned for it.
  static constexpr float REPLAN_DISTANCE = 0.5f;
  static constexpr float ARRIVED_DISTANCE = 0.5f;  // a walk that ended this near its end was kept
  Vector3 chasedPosition{1e9f};
  Vector3 plannedDestination{1e9f};  // where the agent was sent for chasedPosition
};
