// The player on the House map, driven through the touch regions and keys by a thumb script:
// walking speed, look limits, jump and landing, jetpack fuel and refill, healing, boosters,
// invisibility, magazine and reload, death, revive and quest kills.
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>

#include "characters/model/CharacterAnimationControllerVesmar.h"
#include "characters/model/CharacterModelVesmar.h"
#include "characters/weapons/CharacterAttackerVesmar.h"
#include "match/map/BoxVesmar.h"
#include "progression/data/DailyQuestDataVesmar.h"
#include "tests/player/player_match.h"

using namespace player_test;

namespace {

Vector3 Flat(Vector3 v) { return Vector3(v.x, 0, v.z); }

class PlayerMoves : public PlayerMatch {};

TEST_F(PlayerMoves, WalkingSpeedFollowsLevelAndBoosterNotDeflection) {
  struct Case {
    const char* name;
    int level;
    bool booster;
    Vector2 stick;
    float speed;
  };
  const Case cases[] = {
      {"level 0, full", 0, false, {0, 1}, 10},
      {"level 0, half deflection", 0, false, {0, 0.5f}, 10},
      {"level 4", 4, false, {0, 1}, 12},
      {"level 4, half deflection, sideways", 4, false, {0.5f, 0}, 12},
      {"level 4 with the speed booster", 4, true, {0, 1}, 18},
      {"level 4 with the booster, half deflection", 4, true, {0, 0.5f}, 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store->SetMoveSpeedLevel(c.level);
    StartHider();
    if (c.booster) player->CollectBooster(BoosterTypeVesmar::Speed);
    PlayerInputScriptVesmar walk;
    walk.Hold(c.stick, 40);
    std::vector<Vector3> path;
    PlayEach(walk, [&] { path.push_back(Position()); });
    // Frames 10..40 are well inside the walk (the finger lands on frame 1).
    Vector3 moved = Flat(path[39] - path[9]);
    EXPECT_NEAR(glm::length(moved) / (30 * FRAME), c.speed, 0.05f);
    Vector3 want = glm::normalize(player->transform->Forward() * c.stick.y + player->transform->Right() * c.stick.x);
    EXPECT_GT(glm::dot(glm::normalize(moved), want), 0.999f);
    EXPECT_TRUE(player->isMoving == false);  // the release stopped it
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlayerMoves, LookingUpAndDownStopsAtFortyDegrees) {
  StartHider();
  struct Case {
    const char* name;
    Vector2 drag;
    float pitch;
  };
  for (const Case& c : {Case{"drag up", {0, 12}, -40}, Case{"drag down", {0, -12}, 40}}) {
    SCOPED_TRACE(c.name);
    PlayerInputScriptVesmar look;
    look.Look(c.drag, 200);
    Play(look);
    EXPECT_FLOAT_EQ(player->Rotator()->targetVerticalRotate, c.pitch);
  }
  // Yaw has no limit: a long drag right turns more than a full circle.
  PlayerInputScriptVesmar turn;
  turn.lookStart = {700, 400};
  turn.Look({6, 0}, 400);
  float yaw0 = player->Rotator()->targetHorizontalRotate;
  Play(turn);
  EXPECT_GT(player->Rotator()->targetHorizontalRotate - yaw0, 360.0f);
}

class PlayerJumps : public PlayerMatch {};

TEST_F(PlayerJumps, TapJumpClearsAWaistHighBoxAndLandsWithItsSound) {
  StartHider();
  float ground = Position().y;
  PlayerInputScriptVesmar tap;
  tap.Add(PlayerInputStep{.jump = true, .frames = 3});  // 0.05 s: a plain jump
  tap.Idle(90);
  float peak = ground;
  bool left = false;
  int landedSounds = 0;
  PlayEach(tap, [&] {
    peak = std::max(peak, Position().y);
    left = left || Mover()->IsJumping;
    landedSounds = std::max(landedSounds, Sounding(PlayerVesmar::SFX_LAND));
  });
  EXPECT_TRUE(left);
  EXPECT_GT(peak - ground, 1.2f);  // the feet clear a 1 m box with room to spare
  EXPECT_FALSE(Mover()->IsJumping);
  EXPECT_NEAR(Position().y, ground, 0.05f);
  EXPECT_EQ(landedSounds, 1);
  EXPECT_FALSE(Mover()->isJetpack);
  EXPECT_FLOAT_EQ(player->jetpackTime, ConstantsVesmar::JETPACK_TIME);  // no fuel spent on a tap
}

TEST_F(PlayerJumps, HeldJumpFliesOnFuelAndRefillsAfterLanding) {
  StartHider();
  float ground = Position().y;
  std::vector<float> gauge;
  auto sub = PlayerVesmar::UpdateJumpButton.Add([&](float v) { gauge.push_back(v); });
  PlayerInputScriptVesmar fly;
  fly.Add(PlayerInputStep{.jump = true, .frames = 5});  // under 0.1 s: not yet flying
  bool flyingEarly = false;
  PlayEach(fly, [&] { flyingEarly = flyingEarly || Mover()->isJetpack; });
  EXPECT_FALSE(flyingEarly);
  EXPECT_TRUE(gauge.empty());

  // Held for 3 s in all: the jetpack lifts from 0.1 s and burns the rest.
  PlayerInputScriptVesmar hold;
  hold.Add(PlayerInputStep{.jump = true, .frames = 180});
  Frames(90);  // back on the ground first
  ASSERT_FALSE(Mover()->IsJumping);
  float top = ground;
  PlayEach(hold, [&] { top = std::max(top, Position().y); });
  EXPECT_NEAR(player->jetpackTime, 5 - (3 - 0.1f), 0.1f);
  EXPECT_GT(top - ground, 6.0f);  // an upper floor is within reach
  ASSERT_FALSE(gauge.empty());
  EXPECT_NEAR(gauge.back(), player->jetpackTime / 5, 1e-4f);

  // Falls back and lands; the refill runs (1 - fuel / 5) x 60 s at (5 - fuel) / that per second.
  for (int i = 0; i < 600 && Mover()->IsJumping; ++i) Frames(1);
  ASSERT_FALSE(Mover()->IsJumping);
  float fuel = player->jetpackTime;
  float refill = (1 - fuel / 5) * 60;
  float rate = (5 - fuel) / refill;
  Frames(600);
  EXPECT_NEAR(player->jetpackTime, fuel + rate * 10, 0.05f);

  // Jumping again stops the refill where it got to, for the whole time in the air (the next
  // landing starts a new one).
  PlayerInputScriptVesmar again;
  again.Add(PlayerInputStep{.jump = true, .frames = 2});
  Play(again);
  float reached = player->jetpackTime;
  ASSERT_TRUE(Mover()->IsJumping);
  for (int i = 0; i < 200 && Mover()->IsJumping; ++i) {
    Frames(1);
    if (Mover()->IsJumping) {
      EXPECT_NEAR(player->jetpackTime, reached, 1e-4f);
    }
  }
  EXPECT_LT(player->jetpackTime, 5.0f);
  PlayerVesmar::UpdateJumpButton.Remove(sub);
}

TEST_F(PlayerJumps, LongRefillEndsFull) {
  StartHider();
  player->jetpackTime = 4.5f;  // 0.5 s spent: a 6 s refill
  player->Jump();
  player->EndClickJump();
  for (int i = 0; i < 200 && Mover()->IsJumping; ++i) Frames(1);
  Frames(5 * 60);
  EXPECT_LT(player->jetpackTime, 5.0f);
  Frames(62);
  EXPECT_FLOAT_EQ(player->jetpackTime, 5.0f);
}

TEST_F(PlayerJumps, StuckInTheAirWithoutGroundLandsAfterFourSeconds) {
  StartHider();
  int landings = 0;
  player->Jump();
  player->EndClickJump();
  Frames(5);
  // Held in place in mid-air with no ground contact (a capsule caught on a ledge's edge).
  player->characterController->SetEnabled(false);
  float stuckAt = Position().y;
  for (int i = 0; i < 4 * 60 - 2; ++i) {
    Frames(1);
    landings += Sounding(PlayerVesmar::SFX_LAND);
  }
  EXPECT_TRUE(Mover()->IsJumping);
  EXPECT_EQ(landings, 0);
  Frames(4);
  EXPECT_FALSE(Mover()->IsJumping);
  EXPECT_EQ(Sounding(PlayerVesmar::SFX_LAND), 1);
  EXPECT_FLOAT_EQ(Position().y, stuckAt);
}

class PlayerWithoutJetpack : public PlayerMatch {
 protected:
  void SetUp() override {
    jetpackOn = false;
    PlayerMatch::SetUp();
  }
};

TEST_F(PlayerWithoutJetpack, HoldingJumpNeverFlies) {
  StartHider();
  PlayerInputScriptVesmar hold;
  hold.Add(PlayerInputStep{.jump = true, .frames = 90});
  bool flew = false;
  PlayEach(hold, [&] { flew = flew || Mover()->isJetpack; });
  EXPECT_FALSE(flew);
  EXPECT_FLOAT_EQ(player->jetpackTime, 5.0f);
}

class PlayerHealth : public PlayerMatch {};

TEST_F(PlayerHealth, BothRolesStartAtTheMultipliedTotalAndHealEverySecond) {
  struct Case {
    const char* name;
    bool seekerRole;
    int total;
  };
  for (const Case& c : {Case{"hider", false, 150}, Case{"seeker", true, 300}}) {
    SCOPED_TRACE(c.name);
    if (c.seekerRole)
      StartSeeker();
    else
      StartHider();
    EXPECT_EQ(player->TotalHealth(), c.total);
    EXPECT_EQ(player->curHP, c.total);
  }

  StartHider();
  std::vector<float> shown;
  auto sub = PlayerVesmar::OnHPChange.Add([&](float hp, float total) {
    EXPECT_FLOAT_EQ(total, 150);
    shown.push_back(hp);
  });
  player->BeAttacked(nullptr, 25, AttackTypeVesmar::Kill);
  EXPECT_EQ(player->curHP, 125);
  // The heal ticks on whole seconds of its own clock: 10 per second up to the total, no more.
  Frames(4 * 60);
  EXPECT_EQ(player->curHP, 150);
  ASSERT_GE(shown.size(), 4u);
  EXPECT_FLOAT_EQ(shown[0], 125);
  EXPECT_FLOAT_EQ(shown[1], 135);
  EXPECT_FLOAT_EQ(shown[2], 145);
  EXPECT_FLOAT_EQ(shown[3], 150);
  EXPECT_EQ(shown.size(), 4u);
  PlayerVesmar::OnHPChange.Remove(sub);
}

TEST_F(PlayerHealth, InvisibilityMakesSeekerHitsMissAndRevivesStartInvisibleAtFullHealth) {
  StartHider();
  std::vector<BoosterTypeVesmar> skills;
  auto sub = PlayerVesmar::OnSkillCollect.Add([&](BoosterTypeVesmar t) { skills.push_back(t); });
  // Visible, a seeker's claws find the player's capsule; invisible, they find nothing to hit.
  ASSERT_NE(player->mainCollider, nullptr);
  EXPECT_EQ(CharacterAttackerVesmar::AttackableOf(player->mainCollider), player);
  EXPECT_TRUE(player->CollectBooster(BoosterTypeVesmar::Invisible));
  EXPECT_FALSE(player->CanAttack());
  EXPECT_EQ(CharacterAttackerVesmar::AttackableOf(player->mainCollider), nullptr);
  player->BeAttacked(nullptr, 1000, AttackTypeVesmar::Kill);
  EXPECT_TRUE(player->IsAlive());
  EXPECT_EQ(player->curHP, 150);

  player->SetVisible(true);
  player->BeAttacked(nullptr, 1000, AttackTypeVesmar::Kill);
  EXPECT_FALSE(player->IsAlive());
  EXPECT_EQ(player->curHP, 0);
  EXPECT_FALSE(player->isActiving && player->IsAlive());
  // Dead: input is ignored.
  Vector3 at = Position();
  PlayerInputScriptVesmar walk;
  walk.Hold({0, 1}, 20);
  Play(walk);
  EXPECT_NEAR(glm::length(Flat(Position() - at)), 0.0f, 1e-3f);

  player->Revive();
  EXPECT_TRUE(player->IsAlive());
  EXPECT_FALSE(player->IsVisible);
  EXPECT_EQ(player->curHP, 150);
  Frames(60);
  EXPECT_TRUE(player->isActiving);
  EXPECT_FALSE(player->IsVisible);  // the fly-in does not make it visible again
  EXPECT_EQ(skills, (std::vector<BoosterTypeVesmar>{BoosterTypeVesmar::Invisible, BoosterTypeVesmar::Invisible}));
  PlayerVesmar::OnSkillCollect.Remove(sub);
}

class PlayerAmmo : public PlayerMatch {};

TEST_F(PlayerAmmo, ExtraBulletsShowAtOnceAndEnterAtTheNextReload) {
  StartHider();
  std::vector<std::pair<int, int>> shown;
  auto sub = PlayerVesmar::OnBulletChange.Add([&](int32_t cur, int32_t size) { shown.push_back({cur, size}); });
  player->curBulletNum = 12;
  player->AddExtraBullet(ConstantsVesmar::NUM_ADD_BULLET_SKILL);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), std::make_pair(12, 40));

  // R reloads (nothing listens to OnReload, so the player times it itself).
  PlayerInputScriptVesmar r;
  r.Add(PlayerInputStep{.reload = true, .frames = 1});
  Play(r);
  EXPECT_FALSE(player->CanReload);
  Frames(static_cast<int>(1.5f * 60) + 2);
  EXPECT_TRUE(player->CanReload);
  EXPECT_EQ(player->curBulletNum, 40);
  EXPECT_EQ(shown.back(), std::make_pair(40, 40));

  player->ResetExtraBullet();
  EXPECT_EQ(shown.back(), std::make_pair(40, 30));
  EXPECT_EQ(player->curBulletNum, 40);
  // A full magazine does not reload.
  player->ResetExtraBullet();
  player->curBulletNum = 30;
  r.Restart();
  Play(r);
  EXPECT_TRUE(player->CanReload);
  PlayerVesmar::OnBulletChange.Remove(sub);
}

TEST_F(PlayerAmmo, PickingUpAWeaponCancelsTheReloadAndFillsTheNewMagazine) {
  StartHider();
  int stops = 0;
  auto sub = PlayerVesmar::StopReload.Add([&] { ++stops; });
  player->curBulletNum = 0;
  player->Reload();
  ASSERT_FALSE(player->CanReload);
  WeaponDataVesmar shotgun;
  shotgun.ID = "TestShotgun";
  shotgun.BulletNum = 8;
  shotgun.ReloadTime = 2;
  player->CollectWeapon(&shotgun);
  EXPECT_TRUE(player->CanReload);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(player->curBulletNum, 8);
  EXPECT_EQ(player->curWeaponData, &shotgun);
  // The cancelled reload does not complete later.
  Frames(120);
  EXPECT_EQ(player->curBulletNum, 8);
  PlayerVesmar::StopReload.Remove(sub);
}

class PlayerKills : public PlayerMatch {};

TEST_F(PlayerKills, KillsCreditTheirTeamsQuestUpToItsGoal) {
  DailyQuestDataVesmar hiderQuest, seekerQuest;
  hiderQuest.ID = "KillHiders";
  hiderQuest.TotalProgress = 2;
  seekerQuest.ID = "KillSeekers";
  seekerQuest.TotalProgress = 5;
  player->killHiderQuest = &hiderQuest;
  player->killSeekerQuest = &seekerQuest;
  StartSeeker();

  GameObject* victimHost = GetWorld().CreateObject("Victim");
  victimHost->SetActive(false);
  auto* victim = victimHost->AddComponent<PlayerVesmar>();  // any character will do as a victim
  victimHost->SetActive(true);
  victim->CurrentTeam = TeamNextBot::Hider;
  for (int i = 0; i < 3; ++i) player->GetKill(victim);
  victim->CurrentTeam = TeamNextBot::Seeker;
  player->GetKill(victim);
  EXPECT_EQ(Preferences().GetInt("DAILY_QUEST_PROGRESS" + hiderQuest.ID, -1), 2);
  EXPECT_EQ(Preferences().GetInt("DAILY_QUEST_PROGRESS" + seekerQuest.ID, -1), 1);
}
}  // namespace

// With the real arm models: the gun fires through the attacker and the arm animation's events.
class PlayerFires : public PlayerMatch {
 protected:
  void SetUp() override {
    PlayerMatch::SetUp();
    hider.ArmTemplate = Prefab{"Templates/Characters/HumanArms"};
    hider.FullBodyTemplate = Prefab{"Templates/Characters/HumanBody"};
    pistol.BulletSpeed = 80;
    pistol.Damage = 25;
    pistol.AttackRange = 40;
    pistol.ArmBulletStartPos = Vector3(0.22f, -0.12f, 0.55f);
    seeker.ArmTemplate = Prefab{"Templates/Characters/SeekerArms"};
    seeker.FullBodyTemplate = Prefab{"Templates/Characters/SeekerBody"};
  }
  WeaponDataVesmar pistol;  // a gun of the arm model's holders; each case sets its figures
};

TEST_F(PlayerFires, HeldFireEmptiesTheMagazineAtTheWeaponsRateThenReloads) {
  struct Case {
    const char* gun;
    const char* type;
    float fireRate;
    int magazine;
    float reloadTime;
  };
  const Case cases[] = {{"Pistol", "Pistol", 0.35f, 12, 1.2f}, {"Rifle", "Rifle", 0.12f, 30, 1.8f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gun);
    pistol.ID = pistol.gunName = c.gun;
    pistol.gunType = c.type;
    pistol.FireRate = c.fireRate;
    pistol.BulletNum = c.magazine;
    pistol.ReloadTime = c.reloadTime;
    // Facing south over open lawn: nothing attackable under the aim, so only the held button fires.
    player->SetHiderRole(&pistol);
    Start(LAWN_START, Vector3(0, 180, 0));
    ASSERT_NE(player->attacker, nullptr);
    EXPECT_EQ(player->curBulletNum, c.magazine);

    std::vector<int> shotFrames;
    int frame = 0, last = player->curBulletNum, reloadFrame = -1, refilledFrame = -1;
    PlayerInputScriptVesmar hold;
    hold.Add(PlayerInputStep{.fire = true,
                             .frames = static_cast<int>((c.magazine * c.fireRate + c.reloadTime + 1) * 60)});
    PlayEach(hold, [&] {
      ++frame;
      int now = player->curBulletNum;
      if (now < last) shotFrames.push_back(frame);
      if (reloadFrame < 0 && !player->CanReload) reloadFrame = frame;
      if (reloadFrame >= 0 && refilledFrame < 0 && player->CanReload) refilledFrame = frame;
      last = now;
    });

    // A full magazine at the weapon's rate (whole frames: up to one frame late per shot), then
    // the refilled one fires on.
    ASSERT_GT(shotFrames.size(), static_cast<size_t>(c.magazine));
    for (int i = 1; i < c.magazine; ++i) {
      float gap = (shotFrames[i] - shotFrames[i - 1]) * FRAME;
      EXPECT_GE(gap, c.fireRate - 0.5f * FRAME) << i;
      EXPECT_LE(gap, c.fireRate + 1.5f * FRAME) << i;
    }
    // The last shot starts the reload at the end of its attack; with no screen timing it, the
    // player refills after the weapon's reload time.
    int lastShot = shotFrames[c.magazine - 1];
    EXPECT_GT(reloadFrame, lastShot);
    EXPECT_LT((reloadFrame - lastShot) * FRAME, 0.15f);
    EXPECT_NEAR((refilledFrame - reloadFrame) * FRAME, c.reloadTime, 2 * FRAME);
    EXPECT_GE(shotFrames[c.magazine], refilledFrame);

    // Released: an attack already under way lands its one shot, then the gun stops.
    int shots = player->curBulletNum;
    Frames(20);
    EXPECT_GE(player->curBulletNum, shots - 1);
    shots = player->curBulletNum;
    Frames(90);
    EXPECT_EQ(player->curBulletNum, shots);
  }
}

// A reload pressed while a shot's attack still plays cuts the attack short: the gun fires again
// once the magazine is back (the attack's end event never comes once the reload replaces it).
TEST_F(PlayerFires, ReloadDuringAnAttackLeavesTheGunReadyToFire) {
  pistol.ID = pistol.gunName = pistol.gunType = "Pistol";
  pistol.FireRate = 0.35f;
  pistol.BulletNum = 12;
  pistol.ReloadTime = 1.2f;
  player->SetHiderRole(&pistol);
  Start(LAWN_START, Vector3(0, 180, 0));
  const int full = player->curBulletNum;
  PlayerInputScriptVesmar tap;
  tap.Add(PlayerInputStep{.fire = true, .frames = 2});
  PlayEach(tap, [] {});
  for (int i = 0; i < 30 && player->curBulletNum == full; ++i) Frames(1);
  ASSERT_LT(player->curBulletNum, full) << "a shot was fired";
  ASSERT_TRUE(player->isAttacking) << "the attack is still playing";
  player->Reload();
  Frames(static_cast<int>((pistol.ReloadTime + 0.5f) * 60));
  ASSERT_EQ(player->curBulletNum, full) << "the magazine was refilled";
  EXPECT_FALSE(player->isAttacking);
  PlayerInputScriptVesmar hold;
  hold.Add(PlayerInputStep{.fire = true, .frames = 60});
  PlayEach(hold, [] {});
  EXPECT_LT(player->curBulletNum, full) << "the gun fires again after the reload";
}

TEST_F(PlayerFires, SeekerStrikesWithItsMonstersBareHands) {
  // Box_05 of the lawn stands at x = -40.7; the seeker faces it from close by, looking down.
  StartSeeker(Vector3(-39.4f, 0.1f, -26), FACING_WEST);
  player->Rotator()->targetVerticalRotate = 40;
  player->Rotator()->verticalRotator->SetLocalEulerAngles(Vector3(40, 0, 0));
  ASSERT_NE(player->attacker, nullptr);
  EXPECT_TRUE(player->currentArmModel->IsMelee());
  EXPECT_EQ(player->attacker->damage, 40);
  BoxVesmar* box = nullptr;
  for (GameObject* root : GetWorld().RootObjects(HOUSE)) {
    std::vector<BoxVesmar*> boxes;
    root->GetComponentsInChildren<BoxVesmar>(boxes);
    for (BoxVesmar* b : boxes)
      if (b->gameObject->name == "Box_05") box = b;
  }
  ASSERT_NE(box, nullptr);
  ASSERT_FALSE(box->isBroken);
  Frames(90);  // the claws find the box ahead by themselves
  EXPECT_TRUE(box->isBroken);
  EXPECT_TRUE(player->CanReload);  // bare hands never reload
}

class PlayerStarts : public PlayerFires {
 protected:
  void SetUp() override {
    PlayerFires::SetUp();
    pistol.ID = pistol.gunName = pistol.gunType = "Pistol";
    pistol.BulletNum = 12;
    pistol.FireRate = 0.35f;
  }
};

TEST_F(PlayerStarts, PlayWaitsForTheCameraBlendThenShowsTheArms) {
  player->SetHiderRole(&pistol);
  player->ResetAllState(LAWN_START, FACING_WEST);
  EXPECT_FALSE(player->armParent->ActiveSelf());
  EXPECT_FALSE(player->fullBodyParent->ActiveSelf());
  EXPECT_EQ(Position(), LAWN_START);
  player->StartPlay();
  CameraControllerVesmar* cams = CameraControllerVesmar::Ins();
  ASSERT_NE(player->currentArmModel, nullptr);
  EXPECT_EQ(cams->currentCameraIndex, 1);
  EXPECT_EQ(cams->currentCamera->follow, player->currentArmModel->FpsCFT());
  EXPECT_NEAR(player->timeChangeCamera(), 0.3f, 1e-5f);  // blend 0.5 s less 0.2 s

  // During the fly-in (18 frames): no play, no attack, no arms.
  Frames(12);
  EXPECT_FALSE(player->isActiving);
  EXPECT_TRUE(player->isLockedAttack);
  EXPECT_FALSE(player->attacker->isActiving);
  EXPECT_FALSE(player->armParent->ActiveSelf());
  Vector3 still = Position();
  PlayerInputScriptVesmar early;
  early.Hold({0, 1}, 3);
  Play(early);  // frames 13 to 16: ignored until play starts
  EXPECT_NEAR(glm::length(Flat(Position() - still)), 0.0f, 1e-3f);
  EXPECT_FALSE(player->isActiving);

  Frames(3);
  EXPECT_TRUE(player->isActiving);
  EXPECT_FALSE(player->isLockedAttack);
  EXPECT_TRUE(player->attacker->isActiving);
  EXPECT_TRUE(player->armParent->ActiveSelf());
  EXPECT_FALSE(player->fullBodyParent->ActiveSelf());
}

TEST_F(PlayerStarts, LosingMidDragStopsTheView) {
  StartHider();
  PlayerInputScriptVesmar turning;
  turning.Look({6, 0}, 30);
  script = &turning;
  Frames(5);
  player->Lose();
  Frames(30);  // the release that follows arrives out of play
  script = nullptr;
  float yaw = player->Rotator()->targetHorizontalRotate;
  Frames(30);
  EXPECT_FALSE(player->isActiving);
  EXPECT_FLOAT_EQ(player->Rotator()->targetHorizontalRotate, yaw);
}

TEST_F(PlayerStarts, WinningOnTheLastOpponentEndsInSlowMotionForOneRealSecond) {
  GameObject* victimHost = GetWorld().CreateObject("Victim");
  victimHost->SetActive(false);
  auto* victim = victimHost->AddComponent<PlayerVesmar>();
  victimHost->SetActive(true);
  victim->CurrentTeam = TeamNextBot::Seeker;

  struct Case {
    const char* name;
    bool lastOpponent;
    float scale;
  };
  for (const Case& c : {Case{"an ordinary win", false, 1.0f}, Case{"the last seeker falls", true, 0.2f}}) {
    SCOPED_TRACE(c.name);
    StartHider();
    victim->IsLastCharacterInTeam = c.lastOpponent;
    player->GetKill(victim);
    PlayerInputScriptVesmar turning;
    turning.Look({6, 0}, 10);
    script = &turning;
    Frames(5);
    player->Win();
    script = nullptr;
    EXPECT_FALSE(player->isActiving);
    EXPECT_EQ(player->Rotator()->targetAngle, Vector2(0));  // the view stops turning
    EXPECT_FLOAT_EQ(Time::TimeScale(), c.scale);
    Frames(57);
    EXPECT_FLOAT_EQ(Time::TimeScale(), c.scale);
    Frames(5);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    FrameInput().ReleaseAll();
    Frames(2);
  }
}

TEST_F(PlayerStarts, LandingReturnsTheArmsToRunOrIdle) {
  // The stick changes in mid-air, where the animation is left alone; landing then picks the
  // state the stick asks for.
  struct Case {
    const char* name;
    Vector2 before, during;
    CharacterAnimStateVesmar inAir, after;
  };
  const Case cases[] = {
      {"running jump, stick let go in the air", {0, 1}, {0, 0}, CharacterAnimStateVesmar::Run, CharacterAnimStateVesmar::Idle},
      {"standing jump, stick pushed in the air", {0, 0}, {0, 1}, CharacterAnimStateVesmar::Idle, CharacterAnimStateVesmar::Run},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player->SetHiderRole(&pistol);
    Start(LAWN_START, Vector3(0, 180, 0));
    ASSERT_NE(player->MainAnimationController, nullptr);
    PlayerInputScriptVesmar jump;
    jump.Add(PlayerInputStep{.stick = c.before, .frames = 10});
    jump.Add(PlayerInputStep{.stick = c.before, .jump = true, .frames = 2});
    jump.Add(PlayerInputStep{.stick = c.during, .frames = 80});
    bool airborne = false, landed = false;
    CharacterAnimStateVesmar inAir = CharacterAnimStateVesmar::Win;
    script = &jump;
    while (!jump.Done() && !landed) {
      Frames(1);
      if (Mover()->IsJumping) {
        airborne = true;
        inAir = player->MainAnimationController->currentState;
      }
      landed = airborne && !Mover()->IsJumping;
    }
    EXPECT_TRUE(landed);
    EXPECT_EQ(inAir, c.inAir);
    EXPECT_EQ(player->MainAnimationController->currentState, c.after);
    while (!jump.Done()) Frames(1);
    Frames(1);
    script = nullptr;
  }
}

TEST_F(PlayerStarts, KeyboardAndCapturedMousePlayLikeTheThumbs) {
  player->SetHiderRole(&pistol);
  Start(LAWN_START, Vector3(0, 180, 0));
  auto frame = [&](const std::function<void(InputState&)>& change) {
    FrameInput().BeginFrame();
    change(FrameInput());
    GetWorld().Step(FRAME);
  };
  // W walks forward at the walking speed, like a stick pushed up.
  Vector3 start = Position();
  frame([](InputState& in) { in.SetKey(Key::W, true); });
  for (int i = 0; i < 29; ++i) frame([](InputState&) {});
  frame([](InputState& in) { in.SetKey(Key::W, false); });
  Vector3 moved = Flat(Position() - start);
  EXPECT_NEAR(glm::length(moved), 10.0f * 30 * FRAME, 0.05f);
  EXPECT_GT(glm::dot(glm::normalize(moved), Vector3(0, 0, -1)), 0.999f);
  EXPECT_TRUE(DesktopInputVesmar::wantPointerCapture);

  // Captured mouse motion turns the view; the left button fires.
  float yaw = player->Rotator()->targetHorizontalRotate;
  int shots = player->curBulletNum;
  frame([](InputState& in) {
    in.pointerCaptured = true;
    in.mouseDelta = {20, 0};
  });
  frame([](InputState& in) { in.SetMouseButton(MouseButton::Left, true); });
  for (int i = 0; i < 30; ++i) frame([](InputState&) {});
  frame([](InputState& in) { in.SetMouseButton(MouseButton::Left, false); });
  EXPECT_GT(player->Rotator()->targetHorizontalRotate, yaw);
  EXPECT_LT(player->curBulletNum, shots);
  // Space jumps.
  frame([](InputState& in) { in.SetKey(Key::Space, true); });
  frame([](InputState& in) { in.SetKey(Key::Space, false); });
  EXPECT_TRUE(Mover()->IsJumping);
}
