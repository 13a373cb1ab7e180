/*
 * Runs a computer-controlled character from one decision per frame: forget an opponent that is
 * gone, then engage one that is seen or wander. Subclasses supply the engagement through virtual
 * hooks, while the mover's start and stop callbacks, not the decision code, switch between the run
 * and idle animations. The flags isActiving, isAttacking and isKnockingBack are shared by these
 * paths, and any one of them can hold the decision back. ResetAllState leaves the mover and
 * collider off until StartPlay turns them on. Death schedules a delayed return to the pool, which
 * a revive or an earlier recycle cancels through a run counter.
 */
#include "characters/bots/BotVesmar.h"

#include <glm/geometric.hpp>

#include "characters/base/HealthBarVesmar.h"
#include "characters/bots/BotMoverVesmar.h"
#include "characters/model/CharacterAnimationControllerVesmar.h"
#include "characters/model/CharacterFullBodyModelVesmar.h"
#include "characters/model/ModelRendererVesmar.h"
#include "characters/model/RagDollVesmar.h"
#include "characters/player/CameraControllerVesmar.h"
#include "characters/player/PlayerVesmar.h"
#include "characters/weapons/CharacterAttackerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/component_registry.h"
#include "platform/random.h"
#include "platform/minimap.h"
#include "platform/time.h"
#include "progression/data/CharacterDataVesmar.h"
#include "runtime/audio/AudioItem.h"
#include "runtime/audio/AudioManager.h"
#include "runtime/common/PoolObjects.h"

void BotVesmar::RegisterFields(ComponentType& type) {
  CharacterVesmar::RegisterFields(type);
  type.Field("drawGizmos", &BotVesmar::drawGizmos)
      .Field("gizmosColor", &BotVesmar::gizmosColor)
      .Field("rangeToSeeNearestOpponent", &BotVesmar::rangeToSeeNearestOpponent)
      .Field("minTimeDelayChangeDestination", &BotVesmar::minTimeDelayChangeDestination)
      .Field("maxTimeDelayChangeDestination", &BotVesmar::maxTimeDelayChangeDestination)
      .Field("healthBar", &BotVesmar::healthBar)
      .Field("miniMapIcon", &BotVesmar::miniMapIcon)
      .Field("level", &BotVesmar::level);
}

// --- helpers ---

CharacterVesmar* BotVesmar::Player() {
  GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins();
  if (!controller) return nullptr;
  return controller->CurrentPlayer();
}

TeamNextBot BotVesmar::PlayerTeam() {
  CharacterVesmar* player = Player();
  return player ? player->CurrentTeam : TeamNextBot::Hider;
}

bool BotVesmar::NearestIsPlayer() const {
  return NearestOpponent && NearestOpponent->IsPlayer();
}

bool BotVesmar::IsGone(const CharacterVesmar* c) { return !c || !c->IsVisible || !c->IsAlive(); }

void BotVesmar::SetAnimation(CharacterAnimStateVesmar state) {
  if (MainAnimationController) MainAnimationController->ChangeAnimation(state);
}

void BotVesmar::SetIconColor(const Color& colour) {
  if (!miniMapIcon) return;
  miniMapIcon->SetIconColor(colour);
  miniMapIcon->ShowIcon(true);
}

void BotVesmar::DestroyIcon(bool immediately) {
  if (miniMapIcon) miniMapIcon->DestroyIcon(immediately);
}

void BotVesmar::PlayClipHere(const AudioClipPtr& clip) {
  AudioManager* audio = AudioManager::Ins();
  if (!audio || !clip) return;
  if (AudioItem* item = audio->PlaySFX(clip)) {
    item->transform->SetPosition(transform->Position());
    item->Set3DSound(SOUND_3D_DISTANCE);
  }
}

Transform* BotVesmar::FaceCFT() const {
  return currentFullBodyModel ? currentFullBodyModel->FaceCFT() : nullptr;
}

// --- set-up ---

void BotVesmar::Awake() {
  CharacterVesmar::Awake();
  mover = GetComponent<BotMoverVesmar>();
  // An icon or bar that is already assigned wins; the search only fills an empty field.
  if (!miniMapIcon) miniMapIcon = GetComponent<MinimapIcon>();
  if (!healthBar) healthBar = GetComponentInChildren<HealthBarVesmar>(true);
  if (mover) {
    // The callbacks go through the virtual hooks, so a subclass that overrides OnStopMove or
    // OnStartMove is reached without subscribing again.
    mover->OnStopMove.push_back([this] { OnStopMove(); });
    mover->OnStartMove.push_back([this] { OnStartMove(); });
  }
  // The scan event is static and can outlive this bot, and the callback captures `this`. The token
  // is kept so that OnDestroy can take the callback out.
  scanSubscription = GamePlayControllerVesmar::TurnOnOffScan.Add([this](bool on) { TurnOnOffScan(on); });
}

void BotVesmar::OnDestroy() {
  GamePlayControllerVesmar::TurnOnOffScan.Remove(scanSubscription);
  scanSubscription = 0;
  CharacterVesmar::OnDestroy();
}

// The model is spawned before the animation controller and weapon are fetched, because both are
// looked up on it. The base is told false for the main avatar whatever the caller passed.
void BotVesmar::SetData(CharacterDataVesmar* data, bool canOpenDoor, bool /*isMainAvatar*/) {
  CharacterVesmar::SetData(data, canOpenDoor, false);
  UpdateHP(static_cast<float>(curHP));
  RespawnCurrentFullBodyModel();
  GetAnimationController(currentFullBodyModel);
  GetWeapon(currentFullBodyModel);
  ResetHealth();
}

void BotVesmar::RespawnCurrentFullBodyModel() {
  PoolObjects* pool = PoolObjects::Ins();
  if (currentFullBodyModel) {
    if (pool) pool->DestroyObject(currentFullBodyModel);
    else GetWorld().Destroy(currentFullBodyModel->gameObject);
    // Cleared before the template check below, so a record without a template leaves the bot with
    // no model rather than a pointer to one already given back.
    currentFullBodyModel = nullptr;
  }
  if (!CurrentData() || !CurrentData()->FullBodyTemplate.IsSet()) return;
  const Prefab& prefab = CurrentData()->FullBodyTemplate;
  if (pool) {
    currentFullBodyModel = pool->SpawnObject<CharacterFullBodyModelVesmar>(prefab, transform);
  } else if (GameObject* go = GetWorld().Instantiate(prefab, transform)) {
    currentFullBodyModel = go->GetComponent<CharacterFullBodyModelVesmar>();
  }
  if (!currentFullBodyModel) return;
  Transform* t = currentFullBodyModel->transform;
  if (t->Parent() != transform) t->SetParent(transform, false);
  currentFullBodyModel->gameObject->SetActive(true);
  // The local pose is set after parenting because it is measured from the parent; the model then
  // stands exactly at the bot's origin.
  t->SetLocalRotation(Quaternion(1, 0, 0, 0));
  t->SetLocalPosition(Vector3(0.0f));
}

void BotVesmar::ResetHealth() {
  if (!healthBar) return;
  healthBar->gameObject->SetActive(true);
  healthBar->SetTeam(IsAlly());
}

void BotVesmar::GetAnimationController(Component* comp) {
  CharacterVesmar::GetAnimationController(comp);
  // Fetched anew with each model. A null component clears it, so BeKilled falls back to the Die
  // animation instead of using the previous model's rag doll.
  ragDoll = comp ? comp->GetComponent<RagDollVesmar>() : nullptr;
}

void BotVesmar::ResetAllState(Vector3 startPosition, Vector3 startRotate) {
  CharacterVesmar::ResetAllState(startPosition, startRotate);
  numAttack = 0;
  timeRandomMoveAfterAttack = 0;
  isPause = false;
  // Zero lies in the past for the wander timer, so the first RandomMove after a reset picks a
  // destination without waiting.
  nextTimeChangeDest = 0;
  if (mover) mover->Active(false);
  ActiveCollider(false);
  transform->SetPosition(startPosition);
  transform->SetEulerAngles(startRotate);
  SetAnimation(CharacterAnimStateVesmar::Idle);
  // The delayed step in BeKilled hides the model, so a bot that is used again has to show it here.
  if (currentFullBodyModel) currentFullBodyModel->gameObject->SetActive(true);
}

void BotVesmar::StartPlay() {
  CharacterVesmar::StartPlay();
  IsVisible = true;
  if (mover) mover->Active(true);
  ActiveCollider(true);
  if (attacker) attacker->ResetState();
}

void BotVesmar::UpdateHP(float hp) {
  if (healthBar && CurrentData()) healthBar->UpdateHP(hp, static_cast<float>(CurrentData()->HP));
}

// --- decisions ---

void BotVesmar::Update() { MakeDecision(); }

// While numAttack is zero the bot engages or wanders; once it is positive the bot only wanders
// until the time is up. With frames of 0.5 s the timer reads 0.5, 1.0 and 1.5: the third frame
// clears the count but still wanders, and the fourth is the first that can engage.
void BotVesmar::MakeDecision() {
  if (!isActiving || !IsAlive() || isAttacking || isKnockingBack) return;
  // IsGone also answers true for null, so the separate null test matters: without it a bot with no
  // opponent would zero numAttack each frame and cut its after-attack wander short.
  if (NearestOpponent && IsGone(NearestOpponent)) {
    NearestOpponent = nullptr;
    numAttack = 0;
  }
  if (numAttack <= 0) {
    if (CanSeeNearestOpponent()) OnNearesOpponentInRange();
    else RandomMove();
    return;
  }
  timeRandomMoveAfterAttack += Time::DeltaTime();
  if (timeRandomMoveAfterAttack >= AFTER_ATTACK_WANDER_SECONDS) {
    numAttack = 0;
    // Cleared with the count, so every engagement gets its full after-attack wander.
    timeRandomMoveAfterAttack = 0;
  }
  RandomMove();
}

bool BotVesmar::CanSeeNearestOpponent() {
  return NearestOpponent &&
         glm::distance(NearestOpponent->transform->Position(), transform->Position()) < rangeToSeeNearestOpponent;
}

void BotVesmar::OnNearesOpponentInRange() {}

void BotVesmar::RandomMove() {
  if (Time::GameTime() < nextTimeChangeDest) return;
  // The deadline moves before the order to walk, and does so even without a mover. With the
  // default delays of 2 and 5, a choice made at game time 30 puts the next one between 32 and 35.
  OnChangeDestination();
  if (mover) mover->MoveToRandomPosition();
}

void BotVesmar::OnChangeDestination() {
  nextTimeChangeDest = static_cast<float>(Time::GameTime()) +
                       Random::Range(minTimeDelayChangeDestination, maxTimeDelayChangeDestination);
}

void BotVesmar::StopMove() {
  if (mover) mover->StopMove();
}

void BotVesmar::OnStartMove() {
  // A mover callback that arrives while the bot cannot act leaves the current animation and
  // footsteps alone, here and in OnStopMove.
  if (!CanActing()) return;
  if (moveAudio) moveAudio->UnPauseSound();
  SetAnimation(CharacterAnimStateVesmar::Run);
}

void BotVesmar::OnStopMove() {
  if (!CanActing()) return;
  if (moveAudio) moveAudio->PauseSound();
  SetAnimation(CharacterAnimStateVesmar::Idle);
}

void BotVesmar::TurnOnOffScan(bool /*isVisible*/) {}

// Sight is asked through the virtual test, so a subclass with its own sight rule changes this
// answer too.
bool BotVesmar::IsTargetingPlayer() { return NearestIsPlayer() && CanSeeNearestOpponent(); }

// --- end of play ---

void BotVesmar::StopPlay() {
  CharacterVesmar::StopPlay();
  ActiveCollider(false);
  if (mover) mover->Active(false);
}

void BotVesmar::Win() {
  isActiving = false;
  if (moveAudio) moveAudio->PauseSound();
  StopPlay();
  // Set last, so Win is the state that remains even if stopping the mover asks for Idle.
  SetAnimation(CharacterAnimStateVesmar::Win);
}

void BotVesmar::BeKilled(CharacterVesmar* agent) {
  // A further hit on a dead bot ends here, so one death schedules one recycle.
  if (!IsAlive()) return;
  CharacterVesmar::BeKilled(agent);
  DestroyIcon(false);
  if (currentFullBodyModel && currentFullBodyModel->MainRenderer())
    currentFullBodyModel->MainRenderer()->TurnOnOffScan(false, false);
  StopPlay();
  if (healthBar) healthBar->gameObject->SetActive(false);
  if (ragDoll) {
    ragDoll->TurnOnOff(true);
    ragDoll->AddForce(RAG_DOLL_IMPULSE, ForceMode::Impulse);
  } else {
    SetAnimation(CharacterAnimStateVesmar::Die);
  }
  // The scheduled step remembers the number of its own death. If this death is number 3 and the
  // bot is recycled early, the counter becomes 4 and the step does nothing when it fires. IsAlive
  // alone would miss a bot that was reused and has died again by then.
  int run = ++deathRun;
  Invoke(
      [this, run] {
        // A revive (or a new round from the pool) in the meantime keeps the bot.
        if (IsAlive() || run != deathRun) return;
        if (currentFullBodyModel) currentFullBodyModel->gameObject->SetActive(false);
        Recyle();
      },
      BODY_SECONDS, true);
}

void BotVesmar::Recyle() {
  // Makes a recycle still pending from BeKilled stale, so it cannot hide or recycle the bot in its
  // next use.
  ++deathRun;
  CharacterVesmar::Recyle();
  DestroyIcon(true);
}

void BotVesmar::Revive() {
  CharacterVesmar::Revive();
  // BeKilled switched the mover and collider off through StopPlay; this turns them on again.
  StartPlay();
}

void BotVesmar::OnCatchPlayer() {
  if (CameraControllerVesmar* cam = CameraControllerVesmar::Ins()) cam->SetCameraFollow(FaceCFT(), true, true);
  SetAnimation(CharacterAnimStateVesmar::Found);
  if (mover) mover->Active(false);
  // MakeDecision returns at its first test from now on, so the Found animation is not interrupted
  // by a new chase or wander.
  isActiving = false;
}

// --- knock-back ---

void BotVesmar::KnockBack(CharacterVesmar* agent) {
  // A second knock-back during the first is ignored, so `finish` is pending at most once.
  if (!isActiving || isKnockingBack) return;
  // An attack cut short must release this flag here, because MakeDecision stays blocked for as
  // long as it is set.
  isAttacking = false;
  SetAnimation(CharacterAnimStateVesmar::Idle);
  isKnockingBack = true;
  if (attacker) attacker->isActiving = false;
  // Gives back what was taken above. It runs after the mover's stop, or at once when there is no
  // mover or no agent; without it the bot would neither decide nor attack again.
  auto finish = [this] {
    if (attacker) attacker->isActiving = true;
    isKnockingBack = false;
  };
  if (mover && agent) mover->KnockBack(agent->transform, 10, finish);
  else finish();
}
