// The shared character: damage intake, death, the attack cycle on animation events, weapons.
#include "characters_world.h"

#include "characters/base/HealthBarVesmar.h"
#include "characters/model/AnimationEventTriggerVesmar.h"
#include "characters/model/CharacterAnimationControllerVesmar.h"
#include "characters/model/CharacterFullBodyModelVesmar.h"
#include "characters/weapons/ConeAttackerVesmar.h"
#include "platform/animation.h"

// Registers the counter under its type name, which is how the HitFx template written by the
// fixture can ask for it in its component list.
HIDEOUT_COMPONENT(HitEffectCounter) { RecylableObject::RegisterFields(type); }

namespace {

class CharacterDamage : public CharactersWorld {};

TEST_F(CharacterDamage, OutcomeFollowsTypeAndHealthIsClampedAtZero) {
  // Health drops to max(0, hp - damage), and the type matters once it reaches 0. A 9 point Stun on
  // 5 health leaves 0 health, one stun and a living character, while a Kill of 20 on 20 ends it.
  // With health left over, as in 20 - 5 = 15, none of the three reactions is called.
  struct Case {
    int hp, damage;
    AttackTypeVesmar type;
    int hpAfter;
    int killed, knocked, stunned;
    bool alive;
  } cases[] = {
      {20, 30, AttackTypeVesmar::Kill, 0, 1, 0, 0, false},
      {20, 20, AttackTypeVesmar::Kill, 0, 1, 0, 0, false},
      {20, 5, AttackTypeVesmar::Kill, 15, 0, 0, 0, true},
      {20, 5, AttackTypeVesmar::KnockBack, 15, 0, 0, 0, true},
      {5, 5, AttackTypeVesmar::KnockBack, 0, 0, 1, 0, true},
      {5, 9, AttackTypeVesmar::Stun, 0, 0, 0, 1, true},
      {20, 5, AttackTypeVesmar::Stun, 15, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "hp " << c.hp << " damage " << c.damage << " type " << ToString(c.type));
    // The running count spaces the characters 5 m apart, so those left from earlier cases do not
    // overlap the new one.
    TestCharacter* ch = MakeCharacter(Vector3(made * 5.0f, 0, 0), LayerConstantsVesmar::SEEKER_LAYER, c.hp);
    // The counter keeps running through the whole table, so each case compares with the value from
    // just before its own hit.
    int effects = HitEffectCounter::spawned;
    ch->BeAttacked(nullptr, c.damage, c.type);
    EXPECT_EQ(ch->curHP, c.hpAfter);
    EXPECT_EQ(ch->killed, c.killed);
    EXPECT_EQ(ch->knocked, c.knocked);
    EXPECT_EQ(ch->stunned, c.stunned);
    EXPECT_EQ(ch->IsAlive(), c.alive);
    EXPECT_EQ(HitEffectCounter::spawned, effects + 1);
    // Comparing the whole list also proves that one hit reports the health exactly once.
    EXPECT_EQ(ch->hpReports, std::vector<float>{static_cast<float>(c.hpAfter)});
  }
}

TEST_F(CharacterDamage, HitsOnInvisibleOrDeadCharactersAreIgnored) {
  TestCharacter* invisible = MakeCharacter(Vector3(0));
  invisible->IsVisible = false;
  TestCharacter* dead = MakeCharacter(Vector3(5, 0, 0));
  dead->BeAttacked(nullptr, 100, AttackTypeVesmar::Kill);
  // The killing blow has itself reported health and spawned an effect, so the list is emptied and
  // the effect count taken only after it.
  dead->hpReports.clear();
  int effects = HitEffectCounter::spawned;
  for (TestCharacter* ch : {invisible, dead}) {
    int hp = ch->curHP;
    EXPECT_FALSE(ch->CanAttack());
    ch->BeAttacked(nullptr, 5, AttackTypeVesmar::Kill);
    EXPECT_EQ(ch->curHP, hp);
    EXPECT_TRUE(ch->hpReports.empty());
  }
  EXPECT_EQ(HitEffectCounter::spawned, effects);
  // Still 1 from the first blow: hitting a dead character must not run its death again.
  EXPECT_EQ(dead->killed, 1);
}

TEST_F(CharacterDamage, KillIsCreditedToTheAgentOnly) {
  TestCharacter* killer = MakeCharacter(Vector3(0));
  TestCharacter* victim = MakeCharacter(Vector3(5, 0, 0));
  TestCharacter* lonely = MakeCharacter(Vector3(10, 0, 0));
  victim->BeAttacked(killer, 50, AttackTypeVesmar::Kill);
  // A null agent is a valid input: the victim dies all the same and nobody is credited.
  lonely->BeAttacked(nullptr, 50, AttackTypeVesmar::Kill);
  EXPECT_EQ(killer->kills, std::vector<CharacterVesmar*>{victim});
  EXPECT_FALSE(lonely->IsAlive());
  // Revive and a fresh placement bring it back.
  lonely->Revive();
  EXPECT_TRUE(lonely->IsAlive());
  EXPECT_TRUE(lonely->isActiving);
}

TEST_F(CharacterDamage, KnockBackThrowsAwayAndStunHoldsThenBothRecover) {
  TestCharacter* agent = MakeCharacter(Vector3(0, 0, 0));
  // With 1 health the 1 point hit below empties it, which is the condition for a knock back or a
  // stun to happen at all.
  TestCharacter* thrown = MakeCharacter(Vector3(0, 0, 4), LayerConstantsVesmar::SEEKER_LAYER, 1);
  TestCharacter* stunned = MakeCharacter(Vector3(8, 0, 0), LayerConstantsVesmar::SEEKER_LAYER, 1);
  thrown->BeAttacked(agent, 1, AttackTypeVesmar::KnockBack);
  stunned->BeAttacked(agent, 1, AttackTypeVesmar::Stun);
  EXPECT_FALSE(thrown->CanActing());
  EXPECT_FALSE(stunned->CanActing());
  Frames(60);  // 1 s: the throw is over, the stun is not
  // The agent stands at z = 0 and the victim at z = 4, so away from the agent means +z, with no
  // drift along x.
  EXPECT_NEAR(thrown->transform->Position().z, 4 + CharacterVesmar::KNOCK_BACK_DISTANCE, 0.05f);
  EXPECT_NEAR(thrown->transform->Position().x, 0, 1e-4f);
  EXPECT_TRUE(thrown->CanActing());
  EXPECT_FALSE(stunned->CanActing());
  EXPECT_EQ(stunned->transform->Position(), Vector3(8, 0, 0));
  // 60 + 70 frames make 2.17 s, by which time the stun has to be over.
  Frames(70);
  EXPECT_TRUE(stunned->CanActing());
  // Recovering gives no health back: the character acts again with 0 health and still counts as
  // alive.
  EXPECT_EQ(stunned->curHP, 0);
  EXPECT_TRUE(stunned->IsAlive());
}

// A character whose model has a cone attacker and an animation set with the attack events.
class AttackCycle : public CharactersWorld {
 protected:
  void SetUp() override {
    CharactersWorld::SetUp();
    // The three attack variants have equal timing, so the tests hold whichever one AttackType
    // selects. A blend time of 0 keeps the event times free of any transition.
    Write("Animations/Fighter.json", R"({
      "integers": {"StateType": 0, "AttackType": 0},
      "triggers": ["OnChangeState"],
      "blendTime": 0,
      "states": {
        "Idle": {"value": 0, "length": 1, "loop": true},
        "Attack": {"value": 2, "variantBy": "AttackType", "exit": "Idle", "variants": [
          {"length": 0.5, "events": {"Attack": 0.2, "EndAttack": 0.45}},
          {"length": 0.5, "events": {"Attack": 0.2, "EndAttack": 0.45}},
          {"length": 0.5, "events": {"Attack": 0.2, "EndAttack": 0.45}}]}
      },
      "transitions": [{"trigger": "OnChangeState", "select": "StateType"}]
    })");
    fighter = MakeCharacter(Vector3(0), LayerConstantsVesmar::HIDER_LAYER);
    GameObject* modelGo = GetWorld().CreateObject("Model");
    modelGo->transform->SetParent(fighter->transform, false);
    animator = modelGo->AddComponent<Animator>();
    animator->animationSet = "Animations/Fighter";
    trigger = modelGo->AddComponent<AnimationEventTriggerVesmar>();
    controller = modelGo->AddComponent<CharacterAnimationControllerVesmar>();
    model = modelGo->AddComponent<CharacterFullBodyModelVesmar>();
    GameObject* coneGo = GetWorld().CreateObject("Cone");
    coneGo->transform->SetParent(modelGo->transform, false);
    cone = coneGo->AddComponent<ConeAttackerVesmar>();
    // These links are set by hand because the model is put together from bare objects here, not
    // from a template.
    model->meele = cone;
    model->animator = controller;
    model->SetSeeker(&record, false);  // bare-handed: BaseDamage 3, reach 2
    // The target added below stands 2 m ahead, well within this range, so an active cone finds it
    // without anybody moving.
    cone->range = 3;
    cone->SetLayer({LayerConstantsVesmar::SEEKER_LAYER, LayerConstantsVesmar::OBSTACLE_LAYER});
    fighter->currentFullBodyModel = model;
    // These two calls hand the model's controller and cone over to the fighter; the first test
    // checks that both have arrived.
    fighter->GetAnimationController(model);
    fighter->GetWeapon(model);
    // An active cone starts attacks on its own once frames run. Tests that send the events by hand
    // switch it off first.
    cone->isActiving = true;
    target = MakeCharacter(Vector3(0, 0, 2));
  }
  TestCharacter* fighter = nullptr;
  TestCharacter* target = nullptr;
  Animator* animator = nullptr;
  AnimationEventTriggerVesmar* trigger = nullptr;
  CharacterAnimationControllerVesmar* controller = nullptr;
  CharacterFullBodyModelVesmar* model = nullptr;
  ConeAttackerVesmar* cone = nullptr;
};

TEST_F(AttackCycle, TargetInRangeStartsAnAttackWhoseEventsStrikeAndEnd) {
  ASSERT_EQ(fighter->attacker, cone);
  ASSERT_EQ(fighter->MainAnimationController, controller);
  Frames(2);
  EXPECT_TRUE(fighter->isAttacking);
  EXPECT_EQ(controller->currentState, CharacterAnimStateVesmar::Attack);
  // 17 frames in all are 0.28 s: past the strike at 0.2 s but short of EndAttack at 0.45 s. The
  // next 15 bring it to 0.53 s, past both.
  Frames(15);  // past the "Attack" event at 0.2 s
  // The 3 is the record's BaseDamage, as the fighter holds no weapon.
  EXPECT_EQ(target->curHP, 20 - 3);
  Frames(15);  // past "EndAttack"
  EXPECT_FALSE(fighter->isAttacking);
}

TEST_F(AttackCycle, AttackDoesNotRestartWhileBusyOrLocked) {
  // Every row has a single condition that forbids the attack, so a failing row points at the check
  // that was lost.
  struct Case {
    const char* what;
    bool attacking, knocked, locked, active;
  } cases[] = {
      {"attacking", true, false, false, true},
      {"knocked back", false, true, false, true},
      {"locked", false, false, true, true},
      {"inactive", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fighter->isAttacking = c.attacking;
    fighter->isKnockingBack = c.knocked;
    fighter->isLockedAttack = c.locked;
    fighter->isActiving = c.active;
    // Put back to Idle before the direct call below, so that a wrongly started attack shows up as
    // a changed state.
    controller->currentState = CharacterAnimStateVesmar::Idle;
    fighter->OnHitAttackableObject();
    EXPECT_EQ(controller->currentState, CharacterAnimStateVesmar::Idle);
  }
}

TEST_F(AttackCycle, EmptyMagazineStillFiresAndStaysAtZero) {
  cone->isActiving = false;
  fighter->curBulletNum = 1;
  // The cone has caught nothing yet, so this event uses up the last bullet without hurting the
  // target.
  trigger->PatchEvent("Attack");
  EXPECT_EQ(fighter->curBulletNum, 0);
  // The target is entered by hand because the switched-off cone does not search, and the last
  // attack is moved far into the past so that the delay between attacks cannot block the strike.
  cone->catchedObject.emplace_back(target->GetID(), target);
  cone->lastTimeAttack = -100;
  trigger->PatchEvent("Attack");
  EXPECT_EQ(fighter->curBulletNum, 0);
  // One strike of 3 from two events: the second one landed although the magazine was already at 0.
  EXPECT_EQ(target->curHP, 20 - 3);
}

TEST_F(AttackCycle, CharacterHandlerRunsBeforeTheControllersOwn) {
  cone->isActiving = false;
  fighter->curBulletNum = 2;
  int seen = -1;
  // This handler is registered after the fighter's own from SetUp, and handlers run in the order
  // of registration, so it sees 2 - 1 = 1. A value of -1 would mean that it was not called.
  trigger->RegisterEvent("Attack", [&] { seen = fighter->curBulletNum; });
  trigger->PatchEvent("Attack");
  EXPECT_EQ(seen, 1);  // the character spent its shot before later handlers ran
}

TEST_F(AttackCycle, SeekersIgnoreCollectedWeaponsHidersEquipThem) {
  WeaponDataVesmar axe;
  axe.IsMeele = true;
  axe.Damage = 25;
  axe.FireRate = 0.7f;
  axe.BulletNum = 4;
  fighter->CurrentTeam = TeamNextBot::Seeker;
  fighter->CollectWeapon(&axe);
  EXPECT_EQ(fighter->curWeaponData, nullptr);
  // Still the bare-handed damage from SetUp: the refused axe must not leak any of its values into
  // the attacker.
  EXPECT_EQ(cone->damage, 3);
  fighter->CurrentTeam = TeamNextBot::Hider;
  fighter->CollectWeapon(&axe);
  EXPECT_EQ(fighter->curWeaponData, &axe);
  EXPECT_EQ(fighter->curBulletNum, 4);
  EXPECT_EQ(cone->damage, 20);  // a bot's full body deals 0.8 of it
  EXPECT_EQ(axe.Damage, 25);    // only the player's melee weapons become 1000
  EXPECT_EQ(cone->timeDelayAttack, 0.7f);
  // ITEM_LAYER is not in the mask that SetUp gave the cone, so this shows that equipping sets the
  // layers anew.
  EXPECT_EQ(cone->attackLayer, LayerMaskOf(LayerConstantsVesmar::OBSTACLE_LAYER) |
                                   LayerMaskOf(LayerConstantsVesmar::SEEKER_LAYER) |
                                   LayerMaskOf(LayerConstantsVesmar::ITEM_LAYER));
}

}  // namespace

namespace {

TEST(HealthBar, LengthFollowsHealthAndAnEmptyTotalGivesAnEmptyBar) {
  // This test has no fixture, so it clears the world itself, before and after.
  ResetWorld();
  GameObject* go = GetWorld().CreateObject("Bar");
  GameObject* fill = GetWorld().CreateObject("Fill");
  fill->transform->SetParent(go->transform, false);
  auto* bar = go->AddComponent<HealthBarVesmar>();
  bar->hpBar = fill->transform;
  struct Case {
    // The length is current / total, as in 5 / 20 = 0.25. A total of 0 must give 0, since the
    // plain division 3 / 0 would put an infinite scale on the bar.
    float current, total, x;
  } cases[] = {{20, 20, 1}, {5, 20, 0.25f}, {0, 20, 0}, {3, 0, 0}};
  for (const Case& c : cases) {
    bar->UpdateHP(c.current, c.total);
    EXPECT_EQ(fill->transform->LocalScale(), Vector3(c.x, 1, 1)) << c.current << "/" << c.total;
  }
  bar->SetTeam(true);  // no picture authored: nothing to show, nothing breaks
  ResetWorld();
}

}  // namespace
