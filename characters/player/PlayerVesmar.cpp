/*
 * Runs the player's character: input events and each frame's ground check go in, and movement,
 * animation, sound and match notifications come out. A role is set first, which loads the record
 * and spawns the models; ResetAllState then places the body, and StartPlay opens play after the
 * camera change. Most input handlers pass only while the player is alive and `isActiving`.
 * Long-running work such as healing, reloading and the jetpack lives in sequences whose handles
 * are stopped before a restart. `isMoving`, `isAttacking` and the mover's `IsJumping` together
 * decide which animation and footstep sound may play.
 */
#include "characters/player/PlayerVesmar.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "characters/bots/BotVesmar.h"
#include "characters/model/CharacterAnimationControllerVesmar.h"
#include "characters/model/CharacterFullBodyModelVesmar.h"
#include "characters/model/CharacterModelVesmar.h"
#include "characters/model/ModelRendererVesmar.h"
#include "characters/player/CameraControllerVesmar.h"
#include "characters/player/PlayerMoverVesmar.h"
#include "characters/player/PlayerProgressVesmar.h"
#include "characters/player/PlayerRotatorVesmar.h"
#include "characters/player/SandboxSpawnTargetVesmar.h"
#include "characters/weapons/CharacterAttackerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/input/DesktopInputVesmar.h"
#include "match/input/DragControllerVesmar.h"
#include "match/input/NewJoystickControllerVesmar.h"
#include "match/input/RemoteSwitchesVesmar.h"
#include "platform/component_registry.h"
#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/log.h"
#include "platform/physics_components.h"
#include "platform/time.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/data/DailyQuestDataVesmar.h"
#include "progression/data/DataAssets.h"
#include "progression/data/HatDataVesmar.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/data/SkinDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/audio/AudioItem.h"
#include "runtime/audio/AudioManager.h"
#include "runtime/common/DevMode.h"
#include "runtime/common/PoolObjects.h"
#include "services/LogEventManager.h"

namespace {
constexpr float kMovingThreshold = 0.01f;
// Below this the next shot follows so soon that the attack animation is left running.
constexpr float kChainedAttackSeconds = 0.1f;
// Where the arm model sits under its parent, so its first-person anchor meets the view.
const Vector3 kArmLocalPosition(0, -2, 0);

void PlaySfx(int index, bool is3D = false, Transform* at = nullptr) {
  if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(index, is3D, at);
}

void SetShown(GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
}  // namespace

// --- properties ---

int32_t PlayerVesmar::TotalHealth() const {
  // The product is cut to a whole number: a multiplier of 1.5 on 75 HP gives 112. Without a record
  // the total is 0.
  CharacterDataVesmar* data = CurrentData();
  return data ? static_cast<int32_t>(data->PlayerHPMultiply * static_cast<float>(data->HP)) : 0;
}

bool PlayerVesmar::CanCollectWeapon() const { return CurrentTeam == TeamNextBot::Hider; }

float PlayerVesmar::timeChangeCamera() const {
  CameraControllerVesmar* cam = CameraControllerVesmar::Ins();
  // Play opens 0.2 s before the camera change ends: a change of 1 s gives 0.8 s. The floor at 0
  // covers short changes and a scene without a camera controller, where the difference is
  // negative.
  return std::max(0.0f, (cam ? cam->TimeChangeCamera() : 0.0f) - 0.2f);
}

// --- lifecycle ---

void PlayerVesmar::Awake() {
  CharacterVesmar::Awake();
  mover = GetComponent<PlayerMoverVesmar>();
  rotator = GetComponent<PlayerRotatorVesmar>();
  // A controller set in the authored data wins; the lookup only fills a gap.
  if (!characterController) characterController = GetComponent<CharacterController>();
  if (mover) {
    mover->OnFall = [this] { OnFall(); };
    // Placed, not playing: a body left on at home would fall for ever with no map below it.
    mover->Active(false);
  }
  // With the keyboard option on, joystick events are not subscribed and so never reach the
  // handler. The subscriptions here capture `this`, so their handles are kept for OnDestroy.
  if (!useKeyboard) moveSub = NewJoystickControllerVesmar::OnChangeInput.Add([this](Vector2 d) { OnChangeMovementInput(d); });
  lookSub = DragControllerVesmar::OnChangeInput.Add([this](Vector2 d) { OnChangeRotationInput(d); });
  shotSub = DragControllerVesmar::OnButtonPress.Add([this](bool down) { OnShotButton(down); });
  jumpSub = DesktopInputVesmar::OnJumpButton.Add([this](bool down) {
    if (down)
      Jump();
    else
      EndClickJump();
  });
  reloadSub = DesktopInputVesmar::OnReloadButton.Add([this] { OnReloadButton(); });
  // Both callbacks look the game controller up when they fire, so they hold no pointer to it and
  // do nothing while there is none.
  if (sandboxTargetController) {
    sandboxTargetController->OnTargetGround = [](const Vector3& point) {
      if (auto* c = GamePlayControllerVesmar::Ins()) c->OnSandboxTargetGround(point);
    };
    sandboxTargetController->OnTargetBot = [](BotVesmar* bot) {
      if (auto* c = GamePlayControllerVesmar::Ins()) c->OnSandboxTargetBot(bot);
    };
  }
}

// The events are static and outlive this object. A listener left behind would call into a
// destroyed player.
void PlayerVesmar::OnDestroy() {
  NewJoystickControllerVesmar::OnChangeInput.Remove(moveSub);
  DragControllerVesmar::OnChangeInput.Remove(lookSub);
  DragControllerVesmar::OnButtonPress.Remove(shotSub);
  DesktopInputVesmar::OnJumpButton.Remove(jumpSub);
  DesktopInputVesmar::OnReloadButton.Remove(reloadSub);
  CharacterVesmar::OnDestroy();
}

void PlayerVesmar::Update() {
  // Out of play nothing below runs, so the landing timers and the hint timer stand still too.
  if (!IsAlive() || !isActiving) return;
  float dt = Time::DeltaTime();
  CheckGround(dt);
  if (DevMode() && rangedWeaponData && FrameInput().KeyPressed(Key::Digit1)) CollectWeapon(rangedWeaponData);
  // StartAttack and ResetAllState set this timer back to 0, so the hint appears after HINT_SECONDS
  // of play without an attack, and again after each further such span.
  timeToShowHint += dt;
  if (timeToShowHint >= HINT_SECONDS) {
    timeToShowHint = 0;
    TurnOnHint(1);
  }
}

// --- roles and set-up ---

void PlayerVesmar::SetSeekerRole(CharacterDataVesmar* characterData) {
  CurrentTeam = TeamNextBot::Seeker;
  SetData(characterData, true, RemoteSwitchesVesmar::Get(RemoteSwitchesVesmar::MAIN_AVATAR));
  // Must follow SetData, which spawns the arm model handed over here.
  GetWeapon(currentArmModel);
  gameObject->layer = LayerConstantsVesmar::SEEKER_LAYER;
  if (attacker)
    attacker->SetLayer({LayerConstantsVesmar::OBSTACLE_LAYER, LayerConstantsVesmar::HIDER_LAYER,
                        LayerConstantsVesmar::ITEM_LAYER});
  SetShown(fullBodyParent, true);
}

void PlayerVesmar::SetHiderRole(WeaponDataVesmar* data) {
  CurrentTeam = TeamNextBot::Hider;
  gameObject->layer = LayerConstantsVesmar::HIDER_LAYER;
  SetData(hunterModelData, true, false);
  // The `false` marks a starting weapon: it is not counted as a collected one for the map mission.
  EquipWeapon(data, false);
  SetShown(fullBodyParent, true);
}

// A null record is logged and leaves the current role data, health and models as they were.
void PlayerVesmar::SetData(CharacterDataVesmar* data, bool canOpenDoor, bool isMainAvatar) {
  if (!data) {
    Log::Error("[PlayerVesmar] SetData without a character record on " + gameObject->name);
    return;
  }
  // The base goes first because the health total and both spawn steps below read the record
  // through CurrentData().
  CharacterVesmar::SetData(data, canOpenDoor, isMainAvatar);
  curHP = TotalHealth();
  UpdateHP(static_cast<float>(curHP));
  // The full body is spawned before the arms, since SpawnArmModel also puts the skin and hat on
  // the full body.
  SpawnFullBodyModel();
  SpawnArmModel(isMainAvatar);
  jetpackTime = ConstantsVesmar::JETPACK_TIME;
}

void PlayerVesmar::SpawnFullBodyModel() {
  if (currentFullBodyModel) currentFullBodyModel->Recyle();
  // Cleared before the early return, so a record without a template, or a missing pool, leaves
  // null here and not a pointer to the recycled model.
  currentFullBodyModel = nullptr;
  fullBodyAnimationControl = nullptr;
  PoolObjects* pool = PoolObjects::Ins();
  if (!pool || !fullBodyParent || !CurrentData()->FullBodyTemplate.IsSet()) return;
  currentFullBodyModel =
      pool->SpawnObject<CharacterFullBodyModelVesmar>(CurrentData()->FullBodyTemplate, fullBodyParent->transform);
  if (currentFullBodyModel)
    fullBodyAnimationControl = currentFullBodyModel->gameObject->GetComponentInChildren<CharacterAnimationControllerVesmar>(true);
}

void PlayerVesmar::SpawnArmModel(bool isMainAvatar) {
  PoolObjects* pool = PoolObjects::Ins();
  if (currentArmModel && pool) pool->DestroyObject(currentArmModel);
  // `characModel` refers to the same object as `currentArmModel`, so both are cleared together
  // once it has gone back to the pool.
  currentArmModel = nullptr;
  characModel = nullptr;
  if (!pool || !armParent || !CurrentData()->ArmTemplate.IsSet()) {
    Log::Warning("[PlayerVesmar] no arm model for " + CurrentData()->name);
    return;
  }
  currentArmModel = pool->SpawnObject<CharacterModelVesmar>(CurrentData()->ArmTemplate, armParent->transform);
  if (!currentArmModel) return;
  currentArmModel->transform->SetLocalPosition(kArmLocalPosition);
  characModel = currentArmModel;
  GetAnimationController(currentArmModel);

  CharacterDataVesmar* data = CurrentData();
  // Only human records wear the store's skin and hat. Other records are dressed by SetSeeker and
  // leave here. Further down, a missing store or an inventory entry of another type gives null,
  // and that part keeps its template look.
  if (!data->IsHuman) {
    currentArmModel->SetSeeker(data, isMainAvatar);
    return;
  }
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  auto* skin = store ? dynamic_cast<SkinDataVesmar*>(store->CurrentInventory(InventoryTypeVesmar::Skin)) : nullptr;
  auto* hat = store ? dynamic_cast<HatDataVesmar*>(store->CurrentInventory(InventoryTypeVesmar::Hat)) : nullptr;
  if (currentFullBodyModel) {
    if (ModelRendererVesmar* body = currentFullBodyModel->MainRenderer(); body && skin) body->SetRendererMainTexture(skin);
    if (hat) currentFullBodyModel->SetHat(hat);
  }
  if (ModelRendererVesmar* arm = currentArmModel->MainRenderer()) {
    if (skin) arm->SetRendererMainTexture(skin);
    arm->TurnOnOffScan(false, true);
    arm->SetVisible(true);
  }
}

void PlayerVesmar::ResetAllState(Vector3 startPosition, Vector3 startRotate) {
  CharacterVesmar::ResetAllState(startPosition, startRotate);
  // With `isActiving` off, movement, look, jump and new shots are ignored until play starts again.
  isActiving = isKnockingBack = isAttacking = false;
  isPlacingSeekers = false;
  if (sandboxTargetController) sandboxTargetController->Active(false);
  NearestOpponent = nullptr;
  // A start or jetpack sequence still waiting from the previous round would otherwise resume after
  // the reset and show the arms or switch the lift on.
  StopSequence(startPlayIE);
  StopSequence(jetpackIE);
  startPlayIE = jetpackIE = 0;
  isHoldJump = false;
  ActiveCollider(true);
  SetShown(fullBodyParent, false);
  SetShown(armParent, false);
  if (mover) mover->Active(false);
  transform->SetPosition(startPosition);
  // ResetAngle takes its turning speed from `CurrentTeam`, so the role has to be set before this
  // reset.
  if (rotator) rotator->ResetAngle(CurrentTeam, startRotate);
  isSlowDownAttack = false;
  isMoving = false;
  // Visible again in full, renderers included: an invisible end of the last match must not
  // carry over.
  SetVisible(true);
  timeToShowHint = 0;
}

void PlayerVesmar::StartPlay() {
  // The first step runs at once, so a caller's SetVisible(false) right after (revive) holds.
  if (mover) {
    mover->ResetMovementSpeed();
    mover->Active(true);
  }
  // The camera follows the arm model's first-person anchor; with no arm model it falls back to the
  // player's own transform.
  if (CameraControllerVesmar* cam = CameraControllerVesmar::Ins())
    cam->SetCameraFollow(currentArmModel ? currentArmModel->FpsCFT() : transform, true, true);
  // Attacks stay locked during the camera change. StartPlaySequence lifts the lock when it
  // switches from the full body to the arms.
  isLockedAttack = true;
  IsVisible = true;
  if (attacker) attacker->isActiving = false;
  // A second start replaces the first, so the switch to first person cannot run twice.
  StopSequence(startPlayIE);
  startPlayIE = StartSequence(StartPlaySequence());
}

Sequence PlayerVesmar::StartPlaySequence() {
  co_await WaitForSeconds(timeChangeCamera());
  SetShown(armParent, true);
  SetShown(fullBodyParent, false);
  if (CurrentTeam == TeamNextBot::Hider && attacker) attacker->isActiving = true;
  isLockedAttack = false;
  isActiving = true;
  // The handle is cleared because nothing is left to wait for; the mode switch below runs in this
  // same step.
  startPlayIE = 0;
  SetShooterMode();
}

// Reached at the end of StartPlaySequence, and also the way out of seeker placement: it undoes
// what SetSandboxMode set, apart from visibility, and restarts healing.
void PlayerVesmar::SetShooterMode() {
  isPlacingSeekers = false;
  if (sandboxTargetController) sandboxTargetController->Active(false);
  if (attacker) attacker->isActiving = true;
  if (CurrentTeam == TeamNextBot::Seeker) {
    isActiving = true;
    if (MainAnimationController) MainAnimationController->ChangeAnimation(CharacterAnimStateVesmar::Idle);
  }
  StartHeal();
}

// Placement and shooting exclude each other: the target controller goes on and the attacker off.
// `isPlacingSeekers` also makes CollectWeapon keep the attacker off when a weapon is picked up
// meanwhile.
void PlayerVesmar::SetSandboxMode() {
  isPlacingSeekers = true;
  if (sandboxTargetController) sandboxTargetController->Active(true);
  if (attacker) attacker->isActiving = false;
  SetVisible(true);
}

void PlayerVesmar::StartHeal() {
  // Only one healing loop may run. Two would each add HealNum every second.
  StopSequence(healIE);
  healIE = StartSequence(HealSequence());
}

Sequence PlayerVesmar::HealSequence() {
  // The loop has no exit of its own. At full health or after death it only skips the step, so
  // healing picks up again after the next hit or a revive. The record and total are read anew each
  // second.
  for (;;) {
    co_await WaitForSeconds(1.0f);
    CharacterDataVesmar* data = CurrentData();
    int32_t total = TotalHealth();
    if (IsAlive() && data && curHP < total) {
      // The sum is capped: 95 of 100 with a HealNum of 10 gives 100, not 105.
      curHP = std::min(curHP + data->HealNum, total);
      UpdateHP(static_cast<float>(curHP));
    }
  }
}

// --- input ---

void PlayerVesmar::OnChangeMovementInput(Vector2 deltaPosition) {
  if (!IsAlive() || !isActiving) return;
  // The mover gets every event, while sound and animation below change only when the stick crosses
  // the threshold. Input lengths 0.5, 0.8 and 0 give Run, nothing and Idle.
  if (mover) mover->OnChangeMovementInput(deltaPosition.x, deltaPosition.y);
  bool jumping = mover && mover->IsJumping;
  float length = glm::length(deltaPosition);
  CharacterAnimStateVesmar state;
  if (length > kMovingThreshold && !isMoving) {
    isMoving = true;
    // In the air only `isMoving` is updated. Land reads it later to choose the animation and
    // decide whether the footsteps resume.
    if (jumping) return;
    if (moveAudio) moveAudio->UnPauseSound();
    state = CharacterAnimStateVesmar::Run;
  } else if (length <= kMovingThreshold && isMoving) {
    isMoving = false;
    if (jumping) return;
    if (moveAudio) moveAudio->PauseSound();
    state = CharacterAnimStateVesmar::Idle;
  } else {
    return;
  }
  // A reload keeps its animation.
  if (!isAttacking && CanReload && MainAnimationController) MainAnimationController->ChangeAnimation(state);
}

void PlayerVesmar::OnChangeRotationInput(Vector2 deltaPosition) {
  if (!IsAlive() || !isActiving) return;
  if (rotator) rotator->targetAngle = deltaPosition;
}

void PlayerVesmar::OnShotButton(bool isClick) {
  // A press while out of play is ignored; a release always gets through so fire never sticks.
  if (isClick && (!IsAlive() || !isActiving)) return;
  if (isClick)
    if (LogEventManager* log = LogEventManager::Ins()) {
      GamePlayControllerVesmar* game = GamePlayControllerVesmar::Ins();
      MapDataVesmar* map = game ? game->CurrentMapData() : nullptr;
      log->LogAnalyticsEvent("Use_Shot", AnalyticsParameter("map", map ? map->ID : std::string()));
    }
  if (attacker) attacker->isAutoAttack = isClick;
}

// True also guarantees a weapon record, which OnReloadButton relies on when it reads BulletNum
// without its own null check.
bool PlayerVesmar::HasMagazine() const {
  return CurrentTeam == TeamNextBot::Hider && curWeaponData && !curWeaponData->IsMeele;
}

void PlayerVesmar::OnReloadButton() {
  if (!IsAlive() || !isActiving || !HasMagazine() || !CanReload) return;
  // Extra rounds count as capacity: with 30 plus 10 extra, 35 loaded may reload and 40 may not.
  // The test is "at least" because ResetExtraBullet can leave more rounds loaded than the plain
  // capacity.
  if (curBulletNum >= curWeaponData->BulletNum + numBulletAdds) return;
  Reload();
}

void PlayerVesmar::UpdateSensitivity() {
  if (rotator) rotator->UpdateRotateSensitivity();
}

// Writes to the mover, rotator and attacker directly, past the alive and active checks of the
// input handlers, so it works at any stage of death or match end. No animation is changed here.
void PlayerVesmar::StopInput() {
  isMoving = false;
  if (mover) mover->OnChangeMovementInput(0, 0);
  if (rotator) rotator->targetAngle = Vector2(0);
  if (attacker) attacker->isAutoAttack = false;
}

// --- ground, jump and jetpack ---

void PlayerVesmar::CheckGround(float dt) {
  if (!mover || !characterController) return;
  bool grounded = characterController->IsGrounded();
  float y = transform->Position().y;
  // `isOnGround` still holds the previous frame's contact, so this is true only on the frame of
  // touchdown. It must be read before it is overwritten below.
  if (grounded && !isOnGround && mover->IsJumping) {
    Land(true);
  } else if (!grounded && !isOnGround && mover->IsJumping) {
    // Stuck in the air (a ledge the capsule rests on without ground contact).
    if (std::abs(y - preY) < 0.01f) {
      // Counts unbroken time with less than 0.01 of height change per frame. One larger step sets
      // it back to 0, so the brief slow moment at the top of a jump does not normally count as a
      // landing.
      noMoveTime += dt;
      if (noMoveTime >= STUCK_LAND_SECONDS) {
        noMoveTime = 0;
        Land(true);
      }
    } else {
      noMoveTime = 0;
    }
    preY = y;
  }
  isOnGround = grounded;
  // Catches a jump that keeps ground contact and so has no touchdown frame. After
  // GROUNDED_LAND_SECONDS of steady contact it ends without the landing sound. A normal touchdown
  // has already cleared `IsJumping` above and takes the other branch.
  if (mover->IsJumping && grounded) {
    timeOnGround += dt;
    if (timeOnGround >= GROUNDED_LAND_SECONDS) Land(false);
  } else {
    timeOnGround = 0;
  }
}

void PlayerVesmar::Land(bool withSound) {
  if (mover) {
    mover->IsJumping = false;
    mover->isJetpack = false;
  }
  // Cleared before the refill starts, because RefillSequence gives up as soon as it sees the
  // button held. It also ends a jetpack sequence still running.
  isHoldJump = false;
  timeOnGround = 0;
  if (jetpackTime < ConstantsVesmar::JETPACK_TIME) {
    StopSequence(refillIE);
    refillIE = StartSequence(RefillSequence());
  }
  if (withSound) PlaySfx(SFX_LAND);
  // An attack in progress keeps its animation; OnEndAttackEvent settles what follows.
  if (isAttacking) return;
  if (isMoving && moveAudio) moveAudio->UnPauseSound();
  AnimateMoveOrIdle();
}

void PlayerVesmar::AnimateMoveOrIdle() {
  if (MainAnimationController)
    MainAnimationController->ChangeAnimation(isMoving ? CharacterAnimStateVesmar::Run : CharacterAnimStateVesmar::Idle);
}

// A press on the ground jumps and counts for the map mission. A press in the air skips that part
// but can still start the jetpack while fuel is left.
void PlayerVesmar::Jump() {
  if (!IsAlive() || !isActiving || !mover) return;
  if (!mover->IsJumping) {
    if (GamePlayControllerVesmar* game = GamePlayControllerVesmar::Ins()) game->OnMapMissionProgress(MapMissionTypeVesmar::Jump);
    if (moveAudio) moveAudio->PauseSound();
    // Restarts the stuck-in-the-air measurement from the take-off height, so time left from an
    // earlier jump cannot cause an early landing.
    noMoveTime = 0;
    preY = transform->Position().y;
    mover->Jump();
    PlaySfx(SFX_JUMP);
  }
  if (RemoteSwitchesVesmar::Get(RemoteSwitchesVesmar::USE_JETPACK) && jetpackTime > 0) {
    isHoldJump = true;
    // Two jetpack sequences at once would drain the fuel twice as fast.
    StopSequence(jetpackIE);
    jetpackIE = StartSequence(JetpackSequence());
  }
}

void PlayerVesmar::EndClickJump() {
  isHoldJump = false;
  // The lift is cut here because JetpackSequence, on seeing the button released, returns without
  // clearing it.
  if (mover) mover->isJetpack = false;
}

// Works in two stages: the button must first stay down for TIME_TO_JETPACK, which costs no fuel,
// and then the lift is on and fuel drains by frame time. Release, landing or an empty tank ends
// it.
Sequence PlayerVesmar::JetpackSequence() {
  float held = 0;
  while (held < ConstantsVesmar::TIME_TO_JETPACK) {
    co_await NextFrame();
    if (!isHoldJump) co_return;  // a tap is a plain jump
    held += Time::DeltaTime();
  }
  if (mover) mover->isJetpack = true;
  for (;;) {
    co_await NextFrame();
    // The drain below stops at exactly 0, so the lift ends on the frame after the tank runs dry,
    // even with the button still held.
    if (jetpackTime <= 0) {
      jetpackTime = 0;
      if (mover) mover->isJetpack = false;
      co_return;
    }
    if (!isHoldJump) co_return;
    jetpackTime = std::max(0.0f, jetpackTime - Time::DeltaTime());
    UpdateJumpButton(jetpackTime / ConstantsVesmar::JETPACK_TIME);
  }
}

Sequence PlayerVesmar::RefillSequence() {
  const float full = ConstantsVesmar::JETPACK_TIME;
  // The duration scales with the missing fuel: a half-full tank takes half of JETPACK_REFILLTIME.
  // The rate therefore comes out the same for any starting level, the full tank divided by
  // JETPACK_REFILLTIME. A zero duration skips the loop and fills at once.
  const float refillTime = (1 - jetpackTime / full) * ConstantsVesmar::JETPACK_REFILLTIME;
  const float rate = refillTime > 0 ? (full - jetpackTime) / refillTime : 0;
  float elapsed = 0;
  while (elapsed < refillTime) {
    co_await NextFrame();
    if (isHoldJump) co_return;  // flying again: the fuel stays where the refill got it
    float dt = Time::DeltaTime();
    elapsed += dt;
    jetpackTime = std::min(full, jetpackTime + rate * dt);
    UpdateJumpButton(jetpackTime / full);
  }
  // Sets the exact full value, since the summed frame steps can end a rounding error short and
  // Land would then see fuel missing.
  jetpackTime = full;
  UpdateJumpButton(1);
}

void PlayerVesmar::OnFall() {
  // Land lets the footsteps play again if the player is still moving.
  if (mover && !mover->IsJumping && moveAudio) moveAudio->PauseSound();
}

// --- attack, reload, weapons, boosters ---

void PlayerVesmar::StartAttack() {
  CharacterVesmar::StartAttack();
  timeToShowHint = 0;
}

void PlayerVesmar::OnAttackEvent() {
  // The base runs first, so the bullet count reported below is the one it leaves behind.
  CharacterVesmar::OnAttackEvent();
  if (GamePlayControllerVesmar* game = GamePlayControllerVesmar::Ins()) game->SoftVibrate();
  AudioClipPtr clip;
  if (CurrentTeam == TeamNextBot::Hider) {
    int32_t size = (curWeaponData ? curWeaponData->BulletNum : 0) + numBulletAdds;
    OnBulletChange(curBulletNum, size);
    if (curWeaponData) clip = curWeaponData->AttackClip;
  } else if (CurrentData()) {
    // A seeker's attack sound comes from the character record and not from a weapon. With no clip
    // set, nothing is played.
    clip = CurrentData()->BaseAttackClip;
  }
  if (clip)
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(clip, true, transform);
}

void PlayerVesmar::OnEndAttackEvent() {
  isAttacking = false;
  // Only a Hider's gun has a magazine; a melee weapon and a monster's bare hands never reload.
  if (HasMagazine() && curBulletNum <= 0) {
    Reload();
  } else if (!attacker || attacker->TimeNextAttack() > kChainedAttackSeconds) {
    AnimateMoveOrIdle();
  }
}

void PlayerVesmar::Reload() {
  if (!curWeaponData) return;
  CharacterVesmar::Reload();
  // The reload animation replaces an attack still playing, whose end event then never comes.
  isAttacking = false;
  if (MainAnimationController) MainAnimationController->ChangeAnimation(CharacterAnimStateVesmar::Reload);
  // The in-match screen times the reload; with no screen listening the player times it itself,
  // so a magazine is never left empty for good.
  StopSequence(reloadIE);
  reloadIE = OnReload.Empty() ? StartSequence(SelfTimedReload(curWeaponData->ReloadTime)) : 0;
  // Fired after the self-timer is chosen, so a listener that finishes the reload at once leaves no
  // timer behind it.
  OnReload(curWeaponData->ReloadTime);
  if (curWeaponData->ReloadClip)
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(curWeaponData->ReloadClip);
}

Sequence PlayerVesmar::SelfTimedReload(float seconds) {
  co_await WaitForSeconds(seconds);
  // Cleared before Reloaded, which stops whatever `reloadIE` names and would otherwise stop the
  // very sequence it is called from.
  reloadIE = 0;
  // `CanReload` is already true if the reload was finished or cancelled by a new weapon in the
  // meantime; the timer then does nothing.
  if (!CanReload && IsAlive()) Reloaded();
}

void PlayerVesmar::Reloaded() {
  StopSequence(reloadIE);
  reloadIE = 0;
  if (!curWeaponData) return;
  CharacterVesmar::Reloaded();
  // The extra rounds go on top of the count set by the base, and the reported capacity grows
  // alike: 30 plus 10 is shown as 40.
  curBulletNum += numBulletAdds;
  OnBulletChange(curBulletNum, curWeaponData->BulletNum + numBulletAdds);
  TurnOnHint(0);
  AnimateMoveOrIdle();
}

void PlayerVesmar::AddExtraBullet(int32_t addNum) {
  // Replaces the earlier bonus and does not add to it: 5 and then 10 gives 10. The loaded rounds
  // stay as they are; the bonus reaches the magazine with the next reload.
  numBulletAdds = addNum;
  OnBulletChange(curBulletNum, (curWeaponData ? curWeaponData->BulletNum : 0) + addNum);
}

void PlayerVesmar::ResetExtraBullet() {
  numBulletAdds = 0;
  OnBulletChange(curBulletNum, curWeaponData ? curWeaponData->BulletNum : 0);
}

void PlayerVesmar::EquipWeapon(WeaponDataVesmar* data, bool setCameraFollow) {
  if (!data) {
    Log::Warning("[PlayerVesmar] EquipWeapon without a weapon record");
    return;
  }
  CharacterVesmar::EquipWeapon(data, setCameraFollow);
  // The flag doubles as the sign of a real pick-up. CollectWeapon passes true, while role set-up
  // and Revive pass false and so do not advance the mission.
  if (setCameraFollow)
    if (GamePlayControllerVesmar* game = GamePlayControllerVesmar::Ins())
      game->OnMapMissionProgress(MapMissionTypeVesmar::CollectWeapon);
  OnWeaponChange(CurrentTeam, data);
  OnBulletChange(curBulletNum, data->BulletNum);
}

void PlayerVesmar::CollectWeapon(WeaponDataVesmar* data) {
  if (CurrentTeam == TeamNextBot::Hider) EquipWeapon(data, true);
  isAttacking = false;
  // A reload in progress belongs to the old weapon. Its timer is stopped and attacking resumed, or
  // it would later complete on the new one.
  if (!CanReload) {
    StopSequence(reloadIE);
    reloadIE = 0;
    if (attacker) attacker->ResumeAttack();
    CanReload = true;
    StopReload();
  }
  AnimateMoveOrIdle();
  // Placing seekers in the sandbox: the new weapon stays holstered until play starts.
  if (isPlacingSeekers && attacker) attacker->isActiving = false;
}

bool PlayerVesmar::CollectBooster(BoosterTypeVesmar type) {
  switch (type) {
    case BoosterTypeVesmar::Invisible: SetVisible(false); break;
    case BoosterTypeVesmar::Speed:
      if (mover) mover->SetBoosterSpeed(1.5f);
      break;
    case BoosterTypeVesmar::Scan: break;  // the scan view belongs to the skill button
  }
  // Listeners hear of every booster type, including Scan, which changes nothing on the player
  // here.
  OnSkillCollect(type);
  return true;
}

void PlayerVesmar::SetBoosterSpeed(bool isOn) {
  if (mover) mover->SetBoosterSpeed(isOn ? 1.5f : 1.0f);
}

void PlayerVesmar::SetVisible(bool visible) {
  // The flag and the renderers change together. The full body is left alone; it is shown and
  // hidden through its parent object.
  IsVisible = visible;
  if (currentArmModel)
    if (ModelRendererVesmar* arm = currentArmModel->MainRenderer()) arm->SetVisible(visible);
  if (weaponRenderer) weaponRenderer->SetVisible(visible);
}

// --- damage, death, end of match ---

void PlayerVesmar::BeAttacked(CharacterVesmar* agent, int32_t damage, AttackTypeVesmar type) {
  CharacterVesmar::BeAttacked(agent, damage, type);
  // Checked after the base has applied the hit, so a fatal one gives no vibration here. The hurt
  // sound plays either way.
  if (IsAlive())
    if (GamePlayControllerVesmar* game = GamePlayControllerVesmar::Ins()) game->SoftVibrate();
  PlaySfx(SFX_HURT);
}

void PlayerVesmar::UpdateHP(float hp) { OnHPChange(hp, static_cast<float>(TotalHealth())); }

void PlayerVesmar::BeKilled(CharacterVesmar* agent) {
  StopInput();
  if (sandboxTargetController) sandboxTargetController->Active(false);
  CharacterVesmar::BeKilled(agent);
  // The jetpack is stopped and the hold flag cleared, so nothing switches the lift back on after
  // the mover is turned off.
  StopSequence(jetpackIE);
  jetpackIE = 0;
  isHoldJump = false;
  if (mover) mover->Active(false);
  ActiveCollider(false);
  SetShown(armParent, false);
  // The cast gives null for a null agent or one that is not a bot, so such deaths skip the call
  // and still finish the game.
  if (auto* bot = dynamic_cast<BotVesmar*>(agent)) bot->OnCatchPlayer();
  TeamNextBot other = CurrentTeam == TeamNextBot::Hider ? TeamNextBot::Seeker : TeamNextBot::Hider;
  // Comes last, after the body is switched off, and passes the team opposite the player's.
  if (GamePlayControllerVesmar* game = GamePlayControllerVesmar::Ins()) game->FinishGame(other, false);
}

void PlayerVesmar::GetKill(CharacterVesmar* victim) {
  if (!victim) return;
  // The quest follows the victim's team, not the player's. An unset quest is passed on as null,
  // which CreditQuest ignores.
  PlayerProgressVesmar::CreditQuest(victim->CurrentTeam == TeamNextBot::Hider ? killHiderQuest : killSeekerQuest);
  // The last opponent falling to the player ends the match in slow motion (see Win).
  if (victim->IsLastCharacterInTeam) isSlowDownAttack = true;
}

void PlayerVesmar::Revive() {
  // The base resets in place and starts play once; a second start would switch the camera
  // twice and land back on the overview.
  CharacterVesmar::Revive();
  SetShown(armParent, true);
  if (CurrentTeam == TeamNextBot::Hider && curWeaponData) EquipWeapon(curWeaponData, false);
  // Health is refilled after the base reset and reported at once, so listeners do not keep showing
  // the value at death.
  curHP = TotalHealth();
  UpdateHP(static_cast<float>(curHP));
  // Has to come after the base call, because both the reset and StartPlay make the player visible
  // again. The skill event then announces it just as a collected Invisible booster would.
  SetVisible(false);
  OnSkillCollect(BoosterTypeVesmar::Invisible);
}

void PlayerVesmar::Win() {
  StopInput();
  isActiving = false;
  if (moveAudio) moveAudio->PauseSound();
  if (MainAnimationController) MainAnimationController->ChangeAnimation(CharacterAnimStateVesmar::Idle);
  // Time slows only if GetKill marked the final opponent as the player's own kill. The call below
  // sets the scale to 1 in either case.
  if (isSlowDownAttack) Time::SetTimeScale(ConstantsVesmar::TIME_SCALE_DOWN_ATTACK);
  Invoke([] { Time::SetTimeScale(1); }, 1.0f, true);
}

void PlayerVesmar::Lose() {
  // Input stops counting once out of play, so a drag in progress would keep turning the view.
  StopInput();
  CharacterVesmar::Lose();
}

void PlayerVesmar::OnPause() {}
void PlayerVesmar::OnUnPause() {}

// --- registration ---

namespace {
// Builds a setter for one asset pointer, read from the data as a path. An empty path means null on
// purpose, while a path that loads nothing returns an error text. The member is written only on
// success, so a failed read keeps its old value.
template <class T> ComponentType::Setter AssetField(T* PlayerVesmar::*member) {
  return [member](Component* c, const Json& j, LoadContext&) -> std::string {
    std::string path;
    if (auto err = engine::ReadValue<std::string>(j, path); !err.empty()) return err;
    T* asset = path.empty() ? nullptr : DataAssets::Load<T>(path);
    if (!path.empty() && !asset) return "no data asset of the right type at \"" + path + "\"";
    static_cast<PlayerVesmar*>(c)->*member = asset;
    return {};
  };
}
}  // namespace

HIDEOUT_COMPONENT(PlayerVesmar) {
  CharacterVesmar::RegisterFields(type);
  type.Field("winCFT", &PlayerVesmar::winCFT);
  type.Field("armParent", &PlayerVesmar::armParent);
  type.Field("fullBodyParent", &PlayerVesmar::fullBodyParent);
  type.Field("sandboxTargetController", &PlayerVesmar::sandboxTargetController);
  type.CustomField("hunterModelData", AssetField(&PlayerVesmar::hunterModelData));
  type.CustomField("rangedWeaponData", AssetField(&PlayerVesmar::rangedWeaponData));
  type.CustomField("killHiderQuest", AssetField(&PlayerVesmar::killHiderQuest));
  type.CustomField("killSeekerQuest", AssetField(&PlayerVesmar::killSeekerQuest));
  type.CustomField("groundCheckMask", [](Component* c, const Json& j, LoadContext&) -> std::string {
    int mask = 0;
    if (auto err = engine::ReadValue<int>(j, mask); !err.empty()) return err;
    // Read as a signed number because a mask with the top bit set may be written as negative: -1
    // becomes 0xFFFFFFFF, all 32 layers.
    static_cast<PlayerVesmar*>(c)->groundCheckMask = static_cast<uint32_t>(mask);
    return {};
  });
  type.Field("groundCheckDistance", &PlayerVesmar::groundCheckDistance);
  type.Field("useKeyboard", &PlayerVesmar::useKeyboard);
  type.Field("characterController", &PlayerVesmar::characterController);
  type.Field("weaponRenderer", &PlayerVesmar::weaponRenderer);
}
