/*
 * Runs a monster bot that wanders, chases the nearest opponent and strikes when its attacker
 * reports something in range. OnNearesOpponentInRange starts and steers a chase; RandomMove gives
 * it up. They share target, which marks a running chase, and chasedPosition with
 * plannedDestination, which decide whether a new path is needed. The roster is told when a chase
 * of the player begins and ends. SetData binds the attacker that StartPlay switches on, so it has
 * to come first.
 */
#include "characters/bots/BotSeekerVesmar.h"

#include <glm/geometric.hpp>

#include "characters/bots/BotMoverVesmar.h"
#include "characters/model/CharacterFullBodyModelVesmar.h"
#include "characters/model/ModelRendererVesmar.h"
#include "characters/weapons/CharacterAttackerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "platform/component_registry.h"
#include "platform/navigation_components.h"
#include "platform/time.h"
#include "progression/data/CharacterDataVesmar.h"
#include "runtime/audio/AudioItem.h"

namespace {
GameCharactersControllerVesmar* Roster() {
  GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins();
  return controller ? controller->CharactersController() : nullptr;
}
bool IsSandbox() {
  GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins();
  return controller && controller->CurGameplayMode() == GameplayModeNextbot::Sandbox;
}
}  // namespace

void BotSeekerVesmar::RegisterFields(ComponentType& type) {
  BotVesmar::RegisterFields(type);
  type.Field("targetSFXPlayer", &BotSeekerVesmar::targetSFXPlayer);
}

bool BotSeekerVesmar::IsAlly() const { return PlayerTeam() == TeamNextBot::Seeker; }

// The team is set before the base runs, so whatever reads CurrentTeam there sees Seeker. The look
// goes on before GetWeapon, which prefers the attacker the dressed model has chosen.
void BotSeekerVesmar::SetData(CharacterDataVesmar* data, bool canOpenDoor, bool isMainAvatar) {
  CurrentTeam = TeamNextBot::Seeker;
  BotVesmar::SetData(data, canOpenDoor, isMainAvatar);
  SetIconColor(IsAlly() ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1));
  if (currentFullBodyModel && data) {
    currentFullBodyModel->transform->SetLocalScale(Vector3(data->Size));
    currentFullBodyModel->SetSeeker(data, isMainAvatar);
    GetWeapon(currentFullBodyModel);
  }
  if (targetSFXPlayer && targetSFXPlayer->Source() && data) targetSFXPlayer->Source()->SetClip(data->TargetClip);
  isOverrideTargetPlayer = false;
  target = nullptr;
}

void BotSeekerVesmar::GetWeapon(Component* model) {
  // The monster's melee attacker once the look is applied; before that, the first one it carries.
  auto* body = model ? model->GetComponent<CharacterModelVesmar>() : nullptr;
  attacker = body && body->curAttacker ? body->curAttacker
             : model                   ? model->GetComponentInChildren<CharacterAttackerVesmar>(true)
                                       : nullptr;
  if (!attacker) return;
  // The callback holds a bare this, so the attacker must not call it once this seeker is gone.
  attacker->OnAttackableObjectInRange = [this] { OnHitAttackableObject(); };
  attacker->SetOwner(this);
  attacker->SetLayer({LayerConstantsVesmar::OBSTACLE_LAYER, LayerConstantsVesmar::HIDER_LAYER,
                      LayerConstantsVesmar::ITEM_LAYER});
}

void BotSeekerVesmar::ResetAllState(Vector3 startPosition, Vector3 startRotate) {
  BotVesmar::ResetAllState(startPosition, startRotate);
  rangeToSeeNearestOpponent = ConstantsVesmar::SEEKER_SEE_RANGE;
  // A point far off any map: the next quarry seen is more than REPLAN_DISTANCE from it, so a path
  // is planned at once.
  chasedPosition = Vector3(1e9f);
}

void BotSeekerVesmar::StartPlay() {
  BotVesmar::StartPlay();
  SetAnimation(CharacterAnimStateVesmar::BlindFold);
  if (Mover()) Mover()->UpdateMoveSpeed(IsSandbox() ? SANDBOX_SPEED : NORMAL_SPEED);
  if (attacker) attacker->isActiving = true;
  isActiving = true;
}

// --- seeing and chasing ---

bool BotSeekerVesmar::CanSeeNearestOpponent() {
  // With the override on, the player is the quarry at any distance; only being visible and alive
  // counts.
  if (!isOverrideTargetPlayer) return BotVesmar::CanSeeNearestOpponent();
  CharacterVesmar* player = Player();
  NearestOpponent = player;
  if (!player) return false;
  // Dropping another quarry's target lets OnNearesOpponentInRange treat the player as a new chase
  // and report it.
  if (target && target != player->transform) target = nullptr;
  return player->IsVisible && player->IsAlive();
}

void BotSeekerVesmar::OnNearesOpponentInRange() {
  OnChangeDestination();
  if (!NearestOpponent) return;
  // Tested before target is set below, so the report and the sound come once per chase, not on
  // every call.
  if (NearestIsPlayer() && !target) {
    if (GameCharactersControllerVesmar* roster = Roster()) roster->OnTargetPlayer(this);
    if (targetSFXPlayer) targetSFXPlayer->Play();
  }
  target = NearestOpponent->transform;
  Vector3 quarry = target->Position();
  // Planning a path every frame for every chaser is the largest cost of a crowd; re-planning once
  // the quarry has moved half a metre keeps the destination on it just as well.
  // A pause stops the walk where the seeker stands and a knock-back sends it elsewhere: a walk that
  // is no longer the planned one is planned again, or a seeker stood for good beside a quarry that
  // stood still.
  NavMeshAgent* agent = Mover() ? Mover()->navMeshAgent : nullptr;
  const std::optional<Vector3> walk = agent ? agent->Destination() : std::nullopt;
  // With a walk under way, its end must match the plan to a centimetre; with none, the seeker must
  // stand near the planned end, meaning it arrived rather than was stopped.
  const bool walkKept = walk ? glm::distance(*walk, plannedDestination) < 0.01f
                             : glm::distance(transform->Position(), plannedDestination) < ARRIVED_DISTANCE;
  // Measured from the last planned point, so small steps add up: a quarry 0.3 m away from it keeps
  // the path, at 0.6 m it is planned again.
  if (glm::distance(quarry, chasedPosition) > REPLAN_DISTANCE || !agent || !walkKept) {
    chasedPosition = quarry;
    if (Mover()) Mover()->SetDestination(quarry);
    // Read back from the agent, whose destination may differ from the quarry's position. If it has
    // none, the far point fails the walkKept test and the next call plans again.
    plannedDestination = agent ? agent->Destination().value_or(Vector3(1e9f)) : Vector3(1e9f);
  }
}

void BotSeekerVesmar::RandomMove() {
  // Has to run before target is cleared below, or the roster would never hear that the chase
  // ended.
  if (target && NearestIsPlayer())
    if (GameCharactersControllerVesmar* roster = Roster()) roster->OnStopTargetPlayer(this);
  BotVesmar::RandomMove();
  target = nullptr;
  chasedPosition = Vector3(1e9f);
}

void BotSeekerVesmar::SetNearestOpponent(CharacterVesmar* opponent) {
  // Covers a switch from the player to someone else; a null opponent is not reported here.
  if (!isOverrideTargetPlayer && opponent && NearestIsPlayer() && opponent != NearestOpponent)
    if (GameCharactersControllerVesmar* roster = Roster()) roster->OnStopTargetPlayer(this);
  if (opponent != NearestOpponent) chasedPosition = Vector3(1e9f);
  BotVesmar::SetNearestOpponent(opponent);
}

// --- attacking ---

void BotSeekerVesmar::StartAttack() {
  BotVesmar::StartAttack();
  StopMove();
  chasedPosition = Vector3(1e9f);
}

void BotSeekerVesmar::OnAttackEvent() {
  if (!IsAlive()) return;
  BotVesmar::OnAttackEvent();
  if (CurrentData()) PlayClipHere(CurrentData()->BaseAttackClip);
  // Counts attack events in a row with the player as nearest opponent; one with anybody else
  // nearest puts it back to 0.
  numAttack += 1;
  if (!NearestIsPlayer()) numAttack = 0;
}

void BotSeekerVesmar::OnEndAttackEvent() {
  // Cleared even when dead or knocked back, since CanActing stays false while it is set.
  isAttacking = false;
  if (isActiving && IsAlive() && !isKnockingBack) {
    OnChangeDestination();
    if (Mover()) Mover()->MoveToRandomPosition();
  }
}

// --- death and end of match ---

void BotSeekerVesmar::BeKilled(CharacterVesmar* agent) {
  // A second call does nothing, so the roster is not told twice.
  if (!IsAlive()) return;
  if (targetSFXPlayer) targetSFXPlayer->StopSound();
  if (target && NearestIsPlayer())
    if (GameCharactersControllerVesmar* roster = Roster()) roster->OnStopTargetPlayer(this);
  BotVesmar::BeKilled(agent);
  // Without a killer, as when Lose calls this, the seeker stays in the roster.
  if (agent)
    if (GameCharactersControllerVesmar* roster = Roster()) roster->RemoveCharacter(this, TeamNextBot::Seeker);
}

void BotSeekerVesmar::Lose() {
  isActiving = false;
  if (moveAudio) moveAudio->PauseSound();
  BeKilled(nullptr);
}

void BotSeekerVesmar::OnPause() {
  if (!CanActing()) return;
  if (Mover()) Mover()->OnPause();
  isPause = true;
}

void BotSeekerVesmar::OnUnPause() {
  if (!CanActing()) return;
  isPause = false;
  // A time already past, so a new destination is due immediately: at 50.0 s it becomes 49.9.
  nextTimeChangeDest = static_cast<float>(Time::GameTime()) - 0.1f;
}

void BotSeekerVesmar::TurnOnOffScan(bool isVisible) {
  if (!IsAlive() || !currentFullBodyModel || !currentFullBodyModel->MainRenderer()) return;
  currentFullBodyModel->MainRenderer()->TurnOnOffScan(isVisible, IsAlly());
}

HIDEOUT_COMPONENT(BotSeekerVesmar) { BotSeekerVesmar::RegisterFields(type); }
