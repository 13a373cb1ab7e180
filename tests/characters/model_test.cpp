// Models: renderer groups, material contracts, the animation bridge, the rag doll.
#include <set>

#include "characters/model/AnimationEventTriggerVesmar.h"
#include "characters/model/CharacterAnimationControllerVesmar.h"
#include "characters/model/CharacterModelVesmar.h"
#include "characters/model/ModelRendererVesmar.h"
#include "characters/model/RagDollVesmar.h"
#include "characters/weapons/ConeAttackerVesmar.h"
#include "characters/weapons/GunAttackerVesmar.h"
#include "characters_world.h"
#include "platform/animation.h"
#include "platform/render_components.h"
#include "progression/data/HatDataVesmar.h"
#include "progression/data/SkinDataVesmar.h"

namespace {

// Builds small object trees in the test world, runs model components on them and reads the outcome
// back from renderers, materials, the animator and rigid bodies. The renderer tests share one
// model with two skins, two hats, an extra and a gun, and select parts through data records before
// checking what is shown or coloured. The animation tests follow a call from the trigger or
// controller to callbacks and animator parameters. The remaining tests check which attacker a
// weapon record selects and how a rag doll hands its body over to physics and back.
class ModelRenderer : public CharactersWorld {
 protected:
  void SetUp() override {
    CharactersWorld::SetUp();
    GameObject* go = GetWorld().CreateObject("Model");
    auto part = [&](const std::string& name) {
      GameObject* p = GetWorld().CreateObject(name);
      p->transform->SetParent(go->transform, false);
      return p->AddComponent<MeshRenderer>();
    };
    body = part("Body");
    head = part("Head");
    redShirt = part("RedShirt");
    blueShirt = part("BlueShirt");
    cap = part("Cap");
    crown = part("Crown");
    scope = part("Scope");
    gun = part("Gun");
    muzzle = GetWorld().CreateObject("Muzzle");
    mr = go->AddComponent<ModelRendererVesmar>();
    // The head is in this list and also in the red skin's group below, so a plain concatenation of
    // the two would list it twice.
    mr->alwayRenderers = {body, head};
    // The red and blue skins share the head; two hats.
    mr->skinObject.data = {{{redShirt, head}}, {{blueShirt}}};
    mr->hatObject.data = {{{cap}}, {{crown}}};
    // The null at index 1 stands for an unfilled slot, which selecting extras has to tolerate.
    mr->extraRenderers = {scope, nullptr};
    mr->gunRender = {gun};
    mr->attackEffect = muzzle;
    // Awake ran with empty lists when the component was added; run it again with the groups.
    mr->Awake();
  }
  // The result follows the order of the arguments, not the order of the model's groups, so
  // expected lists are written in argument order.
  static std::vector<Renderer*> Enabled(std::initializer_list<Renderer*> rs) {
    std::vector<Renderer*> out;
    for (Renderer* r : rs)
      if (r->IsEnabled()) out.push_back(r);
    return out;
  }
  MeshRenderer *body, *head, *redShirt, *blueShirt, *cap, *crown, *scope, *gun;
  GameObject* muzzle;
  ModelRendererVesmar* mr;
};

TEST_F(ModelRenderer, GroupsStartHiddenAndSkinsSwitchWithEachRendererListedOnce) {
  EXPECT_TRUE(Enabled({redShirt, blueShirt, cap, crown}).empty());
  SkinDataVesmar red, blue;
  red.SkinTurnOnId = 0;
  blue.SkinTurnOnId = 1;
  // Applying the same skin twice must rebuild the list, not append to it: {body, head} plus
  // {redShirt, head} stays {body, head, redShirt} after both calls.
  for (int i = 0; i < 2; ++i) mr->SetRendererMainTexture(&red);
  EXPECT_EQ(Enabled({body, head, redShirt, blueShirt}), (std::vector<Renderer*>{body, head, redShirt}));
  EXPECT_EQ(mr->skinRenderers, (std::vector<Renderer*>{body, head, redShirt}));
  mr->SetRendererMainTexture(&blue);
  // Leaving the red skin hides its group, but the head belongs to the permanent renderers too and
  // has to stay on.
  EXPECT_EQ(Enabled({body, head, redShirt, blueShirt}), (std::vector<Renderer*>{body, head, blueShirt}));
  EXPECT_EQ(mr->skinRenderers, (std::vector<Renderer*>{body, head, blueShirt}));
}

TEST_F(ModelRenderer, HatsSwitchAndNullShowsNone) {
  HatDataVesmar capHat, crownHat;
  capHat.SkinTurnOnId = 0;
  crownHat.SkinTurnOnId = 1;
  mr->SetHat(&capHat);
  EXPECT_EQ(Enabled({cap, crown}), std::vector<Renderer*>{cap});
  mr->SetHat(&crownHat);
  EXPECT_EQ(Enabled({cap, crown}), std::vector<Renderer*>{crown});
  EXPECT_EQ(mr->hatRenderers, std::vector<Renderer*>{crown});
  // Null is a valid argument meaning no hat: the crown shown just before goes off and the list
  // empties.
  mr->SetHat(nullptr);
  EXPECT_TRUE(Enabled({cap, crown}).empty());
  EXPECT_TRUE(mr->hatRenderers.empty());
}

TEST_F(ModelRenderer, WeaponExtrasSkipIndicesOutOfRangeAndMuzzleFollowsRanged) {
  struct Case {
    std::vector<int32_t> ids;
    // Extras has two entries, so in {2, 1, 5} the ids 2 and 5 are out of range and 1 is the null
    // slot; nothing lights up. The third case shows that extras work for melee weapons as well.
    bool melee;
    bool scopeOn;
  } cases[] = {{{0}, false, true}, {{2, 1, 5}, false, false}, {{0}, true, true}, {{}, true, false}};
  // One model serves the cases in turn, so their order matters: the second and fourth start with
  // the scope left on and prove that SetWeapon clears the previous choice.
  for (const Case& c : cases) {
    WeaponDataVesmar w;
    w.TurnOnItemId = c.ids;
    w.IsMeele = c.melee;
    mr->SetWeapon(&w);
    EXPECT_EQ(scope->IsEnabled(), c.scopeOn);
    EXPECT_EQ(muzzle->ActiveSelf(), !c.melee);
  }
}

TEST_F(ModelRenderer, InvisibilityMakesEveryMaterialTransparentAndBackOpaqueInItsOwnColour) {
  SkinDataVesmar red;
  mr->SetRendererMainTexture(&red);
  // No weapon record is given, yet the gun and scope are still among the parts that must change
  // below.
  mr->SetWeapon(nullptr);
  // Five different colours, paired by index with the parts, so a colour restored to the wrong
  // material is noticed.
  const Color paint[] = {{0.9f, 0.2f, 0.25f, 1}, {0.2f, 0.4f, 1, 1}, {1, 0.8f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 1},
                         {0.5f, 0.5f, 0.5f, 1}};
  Renderer* parts[] = {body, head, redShirt, gun, scope};
  // The colours must be set before hiding, since these are the values that SetVisible(true) has to
  // bring back.
  for (size_t i = 0; i < std::size(parts); ++i) parts[i]->GetMaterial()->SetColor(paint[i]);
  // Twice, as a second invisibility booster taken while invisible does.
  mr->SetVisible(false);
  // By now the materials already hold white at alpha 0.3. If this call saved that as the original
  // colour, the restore checks further down would fail.
  mr->SetVisible(false);
  for (Renderer* r : {body, head, redShirt, gun, scope}) {
    Material& m = *r->GetMaterial();
    EXPECT_EQ(m.GetFloat("_Surface"), 1) << r->gameObject->name;
    EXPECT_EQ(m.GetColor("_BaseColor"), Color(1, 1, 1, 0.3f));
    EXPECT_EQ(m.GetInt("_DstBlend"), 10);
    EXPECT_EQ(m.GetInt("_ZWrite"), 0);
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    EXPECT_EQ(m.RawRenderQueue(), 3000);
    // What the renderer draws: blended over the scene, behind nothing it does not write.
    const MaterialRenderState& rs = m.RenderState();
    EXPECT_TRUE(rs.blend && rs.premultiplyAlpha && rs.sortBackToFront) << r->gameObject->name;
    EXPECT_FALSE(rs.depthWrite);
  }
  mr->SetVisible(true);
  for (size_t i = 0; i < std::size(parts); ++i) {
    Renderer* r = parts[i];
    Material& m = *r->GetMaterial();
    // The exact paint is expected, including alpha 1, so undoing only the transparency and leaving
    // the white tint would not pass.
    EXPECT_EQ(m.GetColor("_BaseColor"), paint[i]) << r->gameObject->name;
    EXPECT_EQ(m.GetFloat("_Surface"), 0);
    EXPECT_EQ(m.GetInt("_SrcBlend"), 1);
    EXPECT_EQ(m.GetInt("_DstBlend"), 0);
    EXPECT_EQ(m.GetInt("_ZWrite"), 1);
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    EXPECT_EQ(m.RawRenderQueue(), -1);
    // The derived state is checked again next to the raw properties, because putting the
    // properties back is no use if drawing still blends.
    const MaterialRenderState& rs = m.RenderState();
    EXPECT_FALSE(rs.blend || rs.premultiplyAlpha || rs.sortBackToFront) << r->gameObject->name;
    EXPECT_TRUE(rs.depthWrite);
  }
}

TEST_F(ModelRenderer, ScanColoursSkinHatAndExtrasButNotGuns) {
  SkinDataVesmar red;
  HatDataVesmar capHat;
  // Neither record sets SkinTurnOnId, so the checks on redShirt and cap count on the default id
  // choosing those two.
  mr->SetRendererMainTexture(&red);
  mr->SetHat(&capHat);
  struct Case {
    bool ally;
    Color colour;
  } cases[] = {{true, Color(0, 1, 0, 1)}, {false, Color(1, 0, 0, 1)}};
  for (const Case& c : cases) {
    mr->TurnOnOffScan(true, c.ally);
    // The scope is expected to be coloured although this test sets no weapon.
    for (Renderer* r : {body, redShirt, cap, scope}) {
      EXPECT_EQ(r->GetMaterial()->GetFloat("_UseAlwayShow"), 1) << r->gameObject->name;
      EXPECT_EQ(r->GetMaterial()->GetColor("_AlwayShowColor"), c.colour);
      EXPECT_TRUE(r->GetMaterial()->RenderState().alwaysShow);
      EXPECT_EQ(r->GetMaterial()->RenderState().alwaysShowColor, c.colour);
    }
    // Absence is stricter than a value of 0: the scan must not even write the property on the
    // gun's material.
    EXPECT_FALSE(gun->GetMaterial()->HasProperty("_UseAlwayShow"));
  }
  mr->TurnOnOffScan(false, true);
  // The fallback of -1 separates a flag that was switched off, which reads 0, from one that was
  // not set at all.
  for (Renderer* r : {body, redShirt, cap, scope}) EXPECT_EQ(r->GetMaterial()->GetFloat("_UseAlwayShow", -1), 0);
}

class AnimationBridge : public CharactersWorld {};

TEST_F(AnimationBridge, EventsRunInOrderUnregisterAndUnknownNamesDoNothing) {
  auto* trigger = GetWorld().CreateObject("T")->AddComponent<AnimationEventTriggerVesmar>();
  std::string log;
  trigger->RegisterEvent("Attack", [&] { log += "a"; });
  // The returned id is kept because removal needs both the event name and this id; the neighbours
  // registered under the same name must survive it.
  int b = trigger->RegisterEvent("Attack", [&] { log += "b"; });
  trigger->RegisterEvent("Attack", [&] { log += "c"; });
  trigger->PatchEvent("Attack");
  trigger->UnregisterEvent("Attack", b);
  trigger->PatchEvent("Attack");
  trigger->PatchEvent("Footstep");
  trigger->OnAnimationEvent("Attack");
  // Traced: the first call adds abc, the second adds ac once b is gone, Footstep adds nothing, and
  // OnAnimationEvent runs the same list and adds ac.
  EXPECT_EQ(log, "abcacac");
  trigger->ClearEvents();
  trigger->PatchEvent("Attack");
  EXPECT_EQ(log, "abcacac");
}

TEST_F(AnimationBridge, StatesAndAttackVariantsReachTheAnimator) {
  GameObject* go = GetWorld().CreateObject("Rig");
  auto* animator = go->AddComponent<Animator>();
  go->AddComponent<AnimationEventTriggerVesmar>();
  // Awake runs when a component is added, so the animator and trigger go on first and already
  // exist when the controller wakes.
  auto* ctl = go->AddComponent<CharacterAnimationControllerVesmar>();
  const int state = Animator::StringToHash("StateType"), attack = Animator::StringToHash("AttackType"),
            change = Animator::StringToHash("OnChangeState");
  ctl->ChangeAnimation(CharacterAnimStateVesmar::Reload);
  EXPECT_EQ(animator->GetInteger(state), 3);
  EXPECT_TRUE(animator->IsTriggerSet(change));
  std::set<int> variants;
  // The variant differs between attacks, so many are sampled. If the three are equally likely, 200
  // attacks miss one with a chance far below one in a billion, and the set comparison also rejects
  // a fourth value.
  for (int i = 0; i < 200; ++i) {
    ctl->Attack();
    variants.insert(animator->GetInteger(attack));
  }
  EXPECT_EQ(variants, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(animator->GetInteger(state), 2);
  EXPECT_EQ(ctl->currentState, CharacterAnimStateVesmar::Attack);
}

class Models : public CharactersWorld {
 protected:
  // The attackers sit on separate child objects, so a weapon change can switch one off without
  // touching the model or the other attacker. They are assigned after the model component was
  // added, so they are not there yet when it wakes.
  CharacterModelVesmar* MakeModel(bool withRange) {
    GameObject* go = GetWorld().CreateObject("Model");
    auto* m = go->AddComponent<CharacterModelVesmar>();
    GameObject* melee = GetWorld().CreateObject("Melee");
    melee->transform->SetParent(go->transform, false);
    m->meele = melee->AddComponent<ConeAttackerVesmar>();
    if (withRange) {
      GameObject* gun = GetWorld().CreateObject("Gun");
      gun->transform->SetParent(go->transform, false);
      m->range = gun->AddComponent<GunAttackerVesmar>();
    }
    return m;
  }
};

TEST_F(Models, PlayersMeleeWeaponsDealAThousandOthersKeepTheRecord) {
  struct Case {
    bool isPlayer, fullBody;
    // The non-player deals 30 * 0.8 = 24 from an untouched record. For players the damage is first
    // raised to 1000, then the full-body factor gives 800.
    int recordAfter, dealt;
  } cases[] = {{false, true, 30, 24}, {true, false, 1000, 1000}, {true, true, 1000, 800}};
  for (const Case& c : cases) {
    // A fresh record is needed for each case because SetWeapon writes the raised damage into the
    // record itself.
    WeaponDataVesmar knife;
    knife.IsMeele = true;
    knife.Damage = 30;
    CharacterModelVesmar* m = MakeModel(true);
    m->SetWeapon(&knife, c.fullBody, c.isPlayer, nullptr);
    EXPECT_EQ(knife.Damage, c.recordAfter);
    EXPECT_EQ(m->curAttacker, m->meele);
    EXPECT_EQ(m->meele->damage, c.dealt);
    EXPECT_TRUE(m->isMelee);
    EXPECT_FALSE(m->range->gameObject->ActiveSelf());
  }
}

TEST_F(Models, RangedWeaponsUseTheRangedAttacker) {
  WeaponDataVesmar pistol;
  pistol.Damage = 10;
  pistol.BulletSpeed = 80;
  pistol.AttackRange = 25;
  CharacterModelVesmar* m = MakeModel(true);
  // The player flag is set here too, and the damage still comes from the record, 10 * 0.8 = 8: the
  // raise to 1000 applies to melee weapons only.
  m->SetWeapon(&pistol, true, true, nullptr);
  EXPECT_EQ(m->curAttacker, m->range);
  EXPECT_FALSE(m->isMelee);
  EXPECT_FALSE(m->meele->gameObject->ActiveSelf());
  EXPECT_EQ(m->range->damage, 8);
  EXPECT_EQ(m->range->bulletSpeed, 80);
  EXPECT_EQ(m->range->range, 25);
  EXPECT_EQ(pistol.Damage, 10);
}

TEST_F(Models, RagDollTakesOverOnlyWhenOn) {
  GameObject* go = GetWorld().CreateObject("Doll");
  auto* animator = go->AddComponent<Animator>();
  GameObject* part = GetWorld().CreateObject("Torso");
  part->transform->SetParent(go->transform, false);
  part->transform->SetLocalPosition(Vector3(0, 3, 0));
  auto* col = part->AddComponent<BoxCollider>();
  auto* rb = part->AddComponent<Rigidbody>();
  // The object is switched off before the doll is added so that its start-up waits until
  // mainAnimator is set and the torso is in place.
  go->SetActive(false);
  auto* doll = go->AddComponent<RagDollVesmar>();
  doll->mainAnimator = animator;
  go->SetActive(true);  // created now, with its parts under it
  ASSERT_EQ(doll->rigids.size(), 1u);
  ASSERT_EQ(doll->mainRigids.size(), 1u);
  EXPECT_FALSE(col->IsEnabled());
  EXPECT_TRUE(rb->isKinematic);
  Frames(30);
  // Half a second of free fall would drop the torso by more than a metre, so an unchanged height
  // shows that physics has no hold on it yet.
  EXPECT_NEAR(part->transform->Position().y, 3, 1e-4f);
  doll->TurnOnOff(true);
  EXPECT_FALSE(animator->IsEnabled());
  // The push has to follow TurnOnOff(true), because a kinematic body does not react to forces.
  doll->AddForce(Vector3(0, 10, -10), ForceMode::Impulse);
  Frames(30);
  EXPECT_LT(part->transform->Position().z, -1.0f);
  // Reused from the pool (enabled again) it is off.
  go->SetActive(false);
  // Enabling must reset the doll by itself; nothing here calls TurnOnOff(false), though the doll
  // was on when it was disabled.
  go->SetActive(true);
  EXPECT_FALSE(doll->active);
  EXPECT_TRUE(animator->IsEnabled());
}

}  // namespace
