#pragma once
// The human of the Hider team: a name label, a random look and weapon; wanders (or flees a close
// seeker), fires at seekers its facing brings into its weapon's reach, leaves the roster on death.
#include <string>
#include <vector>

#include "characters/bots/BotVesmar.h"

class BotHiderVesmar : public BotVesmar {
 public:
  static constexpr float ALLY_SPEED = 10;   // the player is a Hider
  static constexpr float PREY_SPEED = 8;    // the player is a Seeker
  static constexpr float MELEE_COOLDOWN = 3;
  static constexpr float RANGED_COOLDOWN = 1;

  struct DestinationInforNextBot {
    Vector3 Position{0.0f};
  };

  float rangeAvoid = 12;                      // flee distance (authored)
  int32_t numOfRay = 3;                       // extra flee directions per side (authored)
  float distanceOffsetNavmeshRaycast = 0.5f;  // pull-back from a mesh edge
  bool fleeFromSeeker = true;                 // flee a seen seeker instead of wandering (authored)
  float fleeInterval = 0.5f;                  // seconds between two flee plans (authored)
  GameObject* botName = nullptr;              // name label above the bot (a WorldText)
  std::string botNameText;                    // what the label shows
  float lastAttackTime = -1000;               // game time of the last attack start

  bool IsAlly() const override;

  void SetCreateIndex(int32_t createIndex) override;
  // The name label shows the bot's name in its side's colour.
  void ShowNameLabel();
  void SetData(CharacterDataVesmar* data, bool canOpenDoor, bool isMainAvatar) override;
  void ResetAllState(Vector3 startPosition, Vector3 startRotate) override;
  void StartPlay() override;
  void StartAttack() override;
  void OnAttackEvent() override;
  void OnEndAttackEvent() override;
  void BeKilled(CharacterVesmar* agent) override;
  void OnPause() override;
  void OnUnPause() override;

  void TurnOnOffScan(bool isVisible) override;
  void OnNearesOpponentInRange() override;

  // The flee candidates: straight away from the nearest seeker, then numOfRay turns each side.
  std::vector<DestinationInforNextBot> GetListPointsCanMove() const;
  // A push along `direction` by rangeAvoid, pulled back from a mesh edge.
  Vector3 GetDestination(Vector3 direction) const;
  // Of `temp` (consumed), the point the seeker would need the longest path to reach.
  Vector3 GetBestPosition(std::vector<DestinationInforNextBot> temp) const;

  static void RegisterFields(class ComponentType& type);

 private:
  void CalculateToAvoidGhost();
  float nextFleeTime = 0;
};
