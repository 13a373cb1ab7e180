// The authored character content loads whole and is wired as the code expects.
#include <nlohmann/json.hpp>

#include "characters/model/AnimationEventTriggerVesmar.h"
#include "characters/model/CharacterFullBodyModelVesmar.h"
#include "characters/player/PlayerVesmar.h"
#include "match/controller/GameManager.h"
#include "characters/model/ModelRendererVesmar.h"
#include "characters/model/RagDollVesmar.h"
#include "characters/weapons/BulletVesmar.h"
#include "characters/weapons/CharacterAttackerVesmar.h"
#include "characters/weapons/GunAttackerVesmar.h"
#include "characters/weapons/HunterArmGunHolderInfoVesmar.h"
#include "characters_world.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/render_components.h"
#include "progression/data/HatDataVesmar.h"
#include "progression/data/SkinDataVesmar.h"

namespace {

// Runs on the shipped resources and collects the error lines of the log, because a broken template
// may still load and complain only there.
class CharacterContent : public CharactersWorld {
 protected:
  void SetUp() override {
    CharactersWorld::SetUp();
    Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
    // Drops whatever was cached under the previous root, so that the content really comes from the
    // shipped folder.
    Resources::ClearCache();
    Log::SetSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed.
    Log::SetSink(nullptr);
    CharactersWorld::TearDown();
  }
  std::vector<std::string> errors;
};

TEST_F(CharacterContent, EveryTemplateAndAnimationSetLoads) {
  for (const char* path :
       {"Templates/Characters/HumanBody", "Templates/Characters/HumanArms", "Templates/Characters/SeekerBody",
        "Templates/Characters/SeekerArms", "Templates/Characters/Pets/Pet", "Templates/Characters/Pets/Dog",
        "Templates/Characters/Pets/Cat", "Templates/Characters/Pets/Chick", "Templates/Weapons/Bullet",
        "Templates/Weapons/Arrow", "Templates/Weapons/HitEffect", "Templates/Weapons/KillEffect"})
    EXPECT_NE(GetWorld().Instantiate(Prefab{path}), nullptr) << path;
  auto* animator = GetWorld().CreateObject("Rig")->AddComponent<Animator>();
  for (const char* set : {"Animations/Melee", "Animations/Pistol", "Animations/Rifle", "Animations/Bow", "Animations/ArmsMelee",
                          "Animations/Heavy", "Animations/Arms", "Animations/Seeker", "Animations/SeekerArms",
                          "Animations/Pet"})
    EXPECT_TRUE(animator->SetAnimationSet(set)) << set;
  // Reading front() of an empty list would be undefined, but gtest evaluates the message only when
  // the check fails, and then there is at least one line.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CharacterContent, HumanBodyWearsEverySkinAndHatAndHoldsEveryWeapon) {
  GameObject* go = GetWorld().Instantiate(Prefab{"Templates/Characters/HumanBody"});
  ASSERT_NE(go, nullptr);
  auto* model = go->GetComponent<CharacterFullBodyModelVesmar>();
  ModelRendererVesmar* mr = model->MainRenderer();
  ASSERT_NE(mr, nullptr);
  // Every skin and hat record of the catalogue has its group.
  for (auto [list, groups] : {std::pair{"Data/ListSkinData", mr->skinObject.data.size()},
                              std::pair{"Data/ListHatData", mr->hatObject.data.size()}}) {
    JsonPtr json = Resources::LoadJson(list);
    ASSERT_TRUE(json) << list;
    ASSERT_TRUE(json->contains("datas")) << list;
    // SkinTurnOnId is used as an index into the model's groups, so it must be below their number:
    // with 8 groups, 7 is the last valid one. A record without the field reads as 0.
    for (const Json& item : (*json)["datas"])
      EXPECT_LT(item.value("SkinTurnOnId", 0), static_cast<int>(groups)) << list << " " << item.value("ID", "");
  }
  for (size_t i = 0; i < mr->skinObject.data.size(); ++i) {
    SkinDataVesmar skin;
    skin.SkinTurnOnId = static_cast<int32_t>(i);
    mr->SetRendererMainTexture(&skin);
    // Exactly the common renderers plus those of this skin: a larger number would mean that parts
    // of the skin worn before were left in the list.
    EXPECT_EQ(mr->skinRenderers.size(), mr->alwayRenderers.size() + mr->skinObject.data[i].ExtraSkinRenderer.size());
    for (Renderer* r : mr->skinRenderers) EXPECT_TRUE(r && r->IsEnabled()) << "skin " << i;
  }
  for (size_t i = 0; i < mr->hatObject.data.size(); ++i) {
    HatDataVesmar hat;
    hat.SkinTurnOnId = static_cast<int32_t>(i);
    mr->SetHat(&hat);
    // A hat without renderers would load without an error and simply not be seen, so each group
    // must bring at least one.
    EXPECT_FALSE(mr->hatRenderers.empty()) << "hat " << i;
  }
  EXPECT_EQ(mr->extraRenderers.size(), 12u);
  for (Renderer* r : mr->extraRenderers) EXPECT_NE(r, nullptr);
  EXPECT_TRUE(model->meele && model->range && model->arrowRange && model->FpsCFT() && model->FaceCFT());
  // A weapon record places the muzzle in the model's own frame.
  WeaponDataVesmar pistol;
  pistol.FullBulletStartPos = Vector3(0.3f, 1.35f, 0.45f);
  // The model is moved away from the origin before the weapon is set. There the local and world
  // frames differ, so a muzzle placed in world space would be about 7 m off and fail the check
  // below.
  go->transform->SetPosition(Vector3(5, 0, 5));
  model->SetWeapon(&pistol, true, false, nullptr);
  // The pistol record leaves IsMeele alone, so the model has to choose a gun attacker; the cast
  // gives null for any other kind.
  auto* gun = dynamic_cast<GunAttackerVesmar*>(model->curAttacker);
  ASSERT_NE(gun, nullptr);
  Vector3 muzzle = go->transform->InverseTransformPoint(gun->Muzzle()->Position());
  EXPECT_LT(glm::distance(muzzle, pistol.FullBulletStartPos), 1e-4f);
  auto* doll = go->GetComponent<RagDollVesmar>();
  ASSERT_NE(doll, nullptr);
  EXPECT_EQ(doll->mainRigids.size(), 1u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CharacterContent, ArmModelHasAHolderPerGunTypeWithGunsNamedByWeapon) {
  GameObject* go = GetWorld().Instantiate(Prefab{"Templates/Characters/HumanArms"});
  ASSERT_NE(go, nullptr);
  auto* arms = go->GetComponent<CharacterModelVesmar>();
  std::vector<std::string> types;
  size_t guns = 0;
  for (HunterArmGunHolderInfoVesmar* h : arms->gunModelTypes) {
    ASSERT_NE(h, nullptr);
    types.push_back(h->gunType);
    EXPECT_TRUE(h->animator && h->mainRend) << h->gunType;
    // The link back to the arms has to be there right after the template is loaded, without any
    // weapon being equipped.
    EXPECT_EQ(h->currentArm, arms);
    guns += h->guns.size();
  }
  // The order matters as much as the names, because the tests below and the showcase pick holders
  // by index: 0 is Melee, 1 is Pistol, 2 is Rifle.
  EXPECT_EQ(types, (std::vector<std::string>{"Melee", "Pistol", "Rifle", "Bow", "Heavy"}));
  // The sum over all five holders, so a gun lost from any of them is noticed.
  EXPECT_EQ(guns, 12u);
  EXPECT_NE(arms->gunModelTypes[1]->FindGun("Revolver"), nullptr);
}

TEST_F(CharacterContent, EquippingShowsTheHolderOfTheGunTypeWithTheNamedGun) {
  auto* arms = pool->SpawnObject<CharacterModelVesmar>(Prefab{"Templates/Characters/HumanArms"}, Vector3(0), nullptr);
  ASSERT_NE(arms, nullptr);
  auto* player = GetWorld().CreateObject("Player")->AddComponent<PlayerVesmar>();
  player->characModel = arms;
  // The hider equips the weapons, yet the last checks read the player, so the player has to be
  // known to the GameManager and own these arms before the first weapon is equipped.
  GetWorld().CreateObject("GameManager")->AddComponent<GameManager>()->player = player;
  TestCharacter* hider = MakeCharacter(Vector3(0), LayerConstantsVesmar::HIDER_LAYER);
  hider->currentArmModel = arms;
  // Lists the holders that are switched on, so a comparison with one name also proves that the
  // others are off.
  auto shown = [&] {
    std::vector<std::string> out;
    for (auto* h : arms->gunModelTypes)
      if (h->gameObject->ActiveSelf()) out.push_back(h->gunType);
    return out;
  };
  // The rows run in order on the same arms, and each starts from what the one before left. An
  // unknown gun type changes neither holder nor gun, so SMG remains. The Katana brings up the
  // Melee holder, while the hidden Pistol holder still remembers its SMG.
  struct Case {
    const char* id;
    const char* gunType;
    bool melee;
    std::vector<std::string> holders;
    const char* gun;  // the shown gun of the Pistol holder afterwards
  } cases[] = {
      {"Revolver", "Pistol", false, {"Pistol"}, "Revolver"},
      {"SMG", "Pistol", false, {"Pistol"}, "SMG"},
      {"Mystery", "NoSuchType", false, {"Pistol"}, "SMG"},  // the arms keep what they held
      {"Katana", "Melee", true, {"Melee"}, "SMG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    WeaponDataVesmar w;
    w.ID = w.gunName = c.id;
    w.gunType = c.gunType;
    w.IsMeele = c.melee;
    w.Damage = 10;
    w.BulletNum = 7;
    hider->EquipWeapon(&w, false);
    EXPECT_EQ(shown(), c.holders);
    HunterArmGunHolderInfoVesmar* pistols = arms->gunModelTypes[1];
    ASSERT_NE(pistols->currentGunBeingActivate, nullptr);
    EXPECT_EQ(pistols->currentGunBeingActivate->name, c.gun);
    // ActiveSelf reads the object's own switch and not its parents', so this holds in the Katana
    // row too, where the holder around the gun is off.
    EXPECT_TRUE(pistols->currentGunBeingActivate->ActiveSelf());
    // The unknown gun type still gets the ranged attacker: this choice follows the melee flag, not
    // the holder that was found.
    EXPECT_EQ(hider->attacker, c.melee ? arms->meele : arms->range);
    EXPECT_TRUE(hider->attacker->isActiving);
    EXPECT_EQ(hider->curBulletNum, 7);
  }
  // The player's animation events now come from the melee rig.
  EXPECT_EQ(player->AnimationEventTrigger, arms->gunModelTypes[0]->GetComponent<AnimationEventTriggerVesmar>());
  EXPECT_EQ(arms->MainRenderer(), arms->gunModelTypes[0]->mainRend);
}

TEST_F(CharacterContent, BulletsCarryATrail) {
  auto* b = pool->SpawnObject<BulletVesmar>(Prefab{"Templates/Weapons/Bullet"}, Vector3(0), nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->trailRenderer, nullptr);
  // No frame is run between the shot and the check, so the trail has to start within the call
  // itself.
  b->Shoot(nullptr, b->transform, Vector3(1, 0, 0), 10, 1);
  EXPECT_TRUE(b->trailRenderer->emitting);
}

}  // namespace
