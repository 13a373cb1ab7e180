/*
 * Plays a hider bot through a match: named, dressed and armed at setup, it flees or wanders,
 * fights back and leaves the roster on death. A flee plan builds several escape points, scores
 * them by the length of the opponent's path to each and walks to the winner. An attack stops the
 * bot in StartAttack, lands on the attack event and ends with a walk to a random point. The attack
 * and flee timers hold game times, and ResetAllState rewinds both.
 */
#include "characters/bots/BotHiderVesmar.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "characters/bots/BotMoverVesmar.h"
#include "characters/model/CharacterFullBodyModelVesmar.h"
#include "characters/model/ModelRendererVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "platform/component_registry.h"
#include "platform/world_text.h"
#include "platform/navigation_components.h"
#include "platform/random.h"
#include "platform/time.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"

void BotHiderVesmar::RegisterFields(ComponentType& type) {
  BotVesmar::RegisterFields(type);
  type.Field("rangeAvoid", &BotHiderVesmar::rangeAvoid)
      .Field("numOfRay", &BotHiderVesmar::numOfRay)
      .Field("distanceOffsetNavmeshRaycast", &BotHiderVesmar::distanceOffsetNavmeshRaycast)
      .Field("fleeFromSeeker", &BotHiderVesmar::fleeFromSeeker)
      .Field("fleeInterval", &BotHiderVesmar::fleeInterval)
      .Field("botName", &BotHiderVesmar::botName);
}

bool BotHiderVesmar::IsAlly() const { return PlayerTeam() == TeamNextBot::Hider; }

void BotHiderVesmar::SetCreateIndex(int32_t index) {
  BotVesmar::SetCreateIndex(index);
  // Cleared before the lookup, so an index without a drawn name does not leave an earlier name on
  // the label.
  botNameText.clear();
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins()) {
    const auto& names = controller->BotName();
    // Fewer drawn names than hider bots (a Seeker match): the label stays empty, never wrong.
    if (index >= 0 && static_cast<size_t>(index) < names.size()) botNameText = names[static_cast<size_t>(index)];
  }
  // BeKilled hides the label, so a bot that is used again has to switch it back on.
  if (botName) botName->SetActive(true);
  ShowNameLabel();
}

void BotHiderVesmar::ShowNameLabel() {
  WorldText* label = botName ? botName->GetComponent<WorldText>() : nullptr;
  if (!label) return;
  label->SetText(botNameText);
  // The player's team-mates in green, the prey of a Seeker player in red.
  label->color = IsAlly() ? Color(0.62f, 1.0f, 0.62f, 1) : Color(1.0f, 0.5f, 0.45f, 1);
}

void BotHiderVesmar::SetData(CharacterDataVesmar* data, bool canOpenDoor, bool isMainAvatar) {
  CurrentTeam = TeamNextBot::Hider;
  BotVesmar::SetData(data, canOpenDoor, isMainAvatar);
  SetIconColor(IsAlly() ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1));
  // Drawn here as well as in SetCreateIndex, so text and colour are right whichever of the two
  // runs last.
  ShowNameLabel();
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  // The random skin and hat are for records marked human; other records keep the look the base
  // call gave them.
  if (data && data->IsHuman && store && currentFullBodyModel) {
    if (ModelRendererVesmar* renderer = currentFullBodyModel->MainRenderer())
      renderer->SetRendererMainTexture(store->GetRandomSkinData());
    currentFullBodyModel->SetHat(store->GetRandomHatData());
  }
  if (store) EquipRandomWeapon(true);
}

void BotHiderVesmar::ResetAllState(Vector3 startPosition, Vector3 startRotate) {
  BotVesmar::ResetAllState(startPosition, startRotate);
  rangeToSeeNearestOpponent = ConstantsVesmar::HIDER_SEE_RANGE;
  // Far enough in the past for the first attack to pass the cooldown even at game time 0: 0 -
  // (-1000) is 1000 seconds, against 3 for melee.
  lastAttackTime = -1000;
  nextFleeTime = 0;
}

void BotHiderVesmar::StartPlay() {
  BotVesmar::StartPlay();
  isActiving = true;
  if (Mover()) Mover()->UpdateMoveSpeed(PlayerTeam() == TeamNextBot::Hider ? ALLY_SPEED : PREY_SPEED);
}

void BotHiderVesmar::OnNearesOpponentInRange() {
  if (!fleeFromSeeker) {
    RandomMove();
    return;
  }
  // A close seeker is run from rather than ignored, so a Seeker's match is a chase; the plan is
  // renewed a few times a second, as each costs a path search per candidate.
  if (Time::GameTime() < nextFleeTime) return;
  // With an interval of 0.5, a plan made at 12.0 blocks further ones until 12.5; calls in between
  // leave the current destination alone.
  nextFleeTime = static_cast<float>(Time::GameTime()) + fleeInterval;
  CalculateToAvoidGhost();
}

// --- flee ---

void BotHiderVesmar::CalculateToAvoidGhost() {
  OnChangeDestination();
  if (Mover()) Mover()->SetDestination(GetBestPosition(GetListPointsCanMove()));
}

std::vector<BotHiderVesmar::DestinationInforNextBot> BotHiderVesmar::GetListPointsCanMove() const {
  std::vector<DestinationInforNextBot> points;
  if (!NearestOpponent) return points;
  Vector3 away = transform->Position() - NearestOpponent->transform->Position();
  points.push_back({GetDestination(away)});
  if (numOfRay <= 0) return points;
  // Turns spread evenly over half a circle on each side: with 3 rays the step is 60 degrees,
  // giving 60, 120 and 180 both ways, seven candidates with the straight one.
  float step = 180.0f / static_cast<float>(numOfRay);
  for (int i = 1; i <= numOfRay; ++i) {
    for (float sign : {-1.0f, 1.0f}) {
      Quaternion turn = glm::angleAxis(glm::radians(sign * step * static_cast<float>(i)), Vector3(0, 1, 0));
      points.push_back({GetDestination(turn * away)});
    }
  }
  return points;
}

Vector3 BotHiderVesmar::GetDestination(Vector3 direction) const {
  float len = glm::length(direction);
  // Only the direction counts, not its length. A near-zero vector, as when both stand on the same
  // spot, becomes zero instead of being divided by, and the result is the bot's own position.
  Vector3 unit = len > 1e-5f ? direction / len : Vector3(0.0f);
  Vector3 position = transform->Position();
  Vector3 point = position + unit * rangeAvoid;
  if (!NavMesh::HasMesh()) return point;
  NavRaycastHit hit = NavMesh::Raycast(position, point);
  if (!hit.hit) return point;
  Vector3 back = position - hit.point;
  float backLen = glm::length(back);
  // Steps back from the edge towards the bot: an edge met 8 m away with an offset of 0.5 gives a
  // point 7.5 m away.
  return hit.point + (backLen > 1e-5f ? back / backLen : Vector3(0.0f)) * distanceOffsetNavmeshRaycast;
}

Vector3 BotHiderVesmar::GetBestPosition(std::vector<DestinationInforNextBot> temp) const {
  Vector3 best(0.0f);
  // Starting below zero lets the first candidate drawn win even with length 0, the score of a
  // point the opponent cannot reach. Such a point therefore loses to one with a real path.
  float bestLength = -1;
  Vector3 from = NearestOpponent ? NearestOpponent->transform->Position() : transform->Position();
  while (!temp.empty()) {
    // Candidates are drawn in random order and a later one must be strictly longer to win, so
    // equal lengths resolve to a random choice rather than to the first direction built.
    int index = Random::Range(0, static_cast<int>(temp.size()));
    Vector3 candidate = temp[static_cast<size_t>(index)].Position;
    NavPath path = NavMesh::HasMesh() ? NavMesh::CalculatePath(from, candidate) : NavPath{};
    float length = path.status == NavPathStatus::NotFound ? 0.0f : path.Length();
    if (length > bestLength) {
      bestLength = length;
      best = candidate;
    }
    temp.erase(temp.begin() + index);
  }
  return best;
}

// --- fighting back ---

void BotHiderVesmar::StartAttack() {
  float cooldown = curWeaponData && curWeaponData->IsMeele ? MELEE_COOLDOWN : RANGED_COOLDOWN;
  // The cooldown runs from one attack start to the next: a melee attack at 20.0 allows another
  // from 23.0. Returning before the base call leaves the attack unstarted and the bot moving.
  if (Time::GameTime() - lastAttackTime < cooldown) return;
  BotVesmar::StartAttack();
  StopMove();
  lastAttackTime = static_cast<float>(Time::GameTime());
}

void BotHiderVesmar::OnAttackEvent() {
  if (!IsAlive()) return;
  BotVesmar::OnAttackEvent();
  if (curWeaponData) PlayClipHere(curWeaponData->AttackClip);
  numAttack += 1;
  // Against opponents other than the player the count wraps at two, going 1, 0, 1, 0; against the
  // player it keeps growing.
  if (numAttack >= 2 && !NearestIsPlayer()) numAttack = 0;
}

void BotHiderVesmar::OnEndAttackEvent() {
  // Cleared before the checks, because CanActing stays false while it is set, even if the bot is
  // dead or knocked back and must not walk off.
  isAttacking = false;
  if (isActiving && IsAlive() && !isKnockingBack) {
    OnChangeDestination();
    if (Mover()) Mover()->MoveToRandomPosition();
  }
}

// --- death and pause ---

void BotHiderVesmar::BeKilled(CharacterVesmar* agent) {
  // A second kill of a dead bot stops here, ahead of the roster removal below.
  if (!IsAlive()) return;
  BotVesmar::BeKilled(agent);
  if (botName) botName->SetActive(false);
  GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins();
  if (controller && controller->CharactersController())
    controller->CharactersController()->RemoveCharacter(this, TeamNextBot::Hider);
}

void BotHiderVesmar::OnPause() {
  if (!CanActing()) return;
  if (Mover()) Mover()->OnPause();
  isPause = true;
}

void BotHiderVesmar::OnUnPause() {
  // CanActing does not look at isPause, so a paused bot can still pass this test and resume.
  if (!CanActing()) return;
  isPause = false;
}

void BotHiderVesmar::TurnOnOffScan(bool isVisible) {
  if (!IsAlive() || !currentFullBodyModel || !currentFullBodyModel->MainRenderer()) return;
  currentFullBodyModel->MainRenderer()->TurnOnOffScan(isVisible, IsAlly());
}

HIDEOUT_COMPONENT(BotHiderVesmar) { BotHiderVesmar::RegisterFields(type); }
