/*
 * Sets up a pool, a character record and a hit effect template, and builds characters that can be
 * hit at once. The fixture makes each character from the shared record, resets it and starts its
 * play, in that order. The test character notes the calls it receives and passes the damage
 * reactions on to the real base, so tests check both the calls and their results. Hit effects are
 * counted in a static number because the pool creates them out of the tests' reach.
 */
#pragma once
// A small world for character tests: a pool, attackable characters, walls, and a record or two.
#include <memory>
#include <string>
#include <vector>

#include "../core/test_world.h"
#include "characters/base/CharacterVesmar.h"
#include "match/vocabulary/Vocabulary.h"
#include "platform/physics_components.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "runtime/common/PoolObjects.h"

// A character that records what the base tells it.
struct TestCharacter : CharacterVesmar {
  bool ally = false;
  std::vector<float> hpReports;
  int killed = 0, knocked = 0, stunned = 0;
  std::vector<CharacterVesmar*> kills;

  bool IsAlly() const override { return ally; }
  void UpdateHP(float hp) override { hpReports.push_back(hp); }
  void OnPause() override {}
  void OnUnPause() override {}
  // Both flags are needed before a character takes part: hits on an invisible one are ignored, and
  // an inactive one starts no attack.
  void StartPlay() override {
    isActiving = true;
    IsVisible = true;
  }
  // Counts first and then runs the base, so the real death still takes place; the knock back and
  // the stun work the same way.
  void BeKilled(CharacterVesmar* agent) override {
    ++killed;
    CharacterVesmar::BeKilled(agent);
  }
  void KnockBack(CharacterVesmar* agent) override {
    ++knocked;
    CharacterVesmar::KnockBack(agent);
  }
  void GetStun(CharacterVesmar* agent) override {
    ++stunned;
    CharacterVesmar::GetStun(agent);
  }
  // Unlike the reactions above, this one just records the victim and does not call the base.
  void GetKill(CharacterVesmar* victim) override { kills.push_back(victim); }
};

// Counts the hit effects the characters spawn.
struct HitEffectCounter : RecylableObject {
  static inline int spawned = 0;
  void OnSpawn() override {
    RecylableObject::OnSpawn();
    ++spawned;
  }
};

class CharactersWorld : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Write("Templates/HitFx.json", R"({"name": "HitFx", "components": [{"type": "HitEffectCounter"}]})");
    pool = GetWorld().CreateObject("Pool")->AddComponent<PoolObjects>();
    // A static outlives the world, so the count of the previous test has to be wiped here.
    HitEffectCounter::spawned = 0;
    record.HP = 20;
    record.BaseDamage = 3;
    record.BaseAttackRange = 2;
  }

  // An attackable, playing character with a box body on `layer`.
  TestCharacter* MakeCharacter(const Vector3& position, int layer = LayerConstantsVesmar::SEEKER_LAYER,
                               int hp = 20) {
    GameObject* go = GetWorld().CreateObject("Character" + std::to_string(++made));
    go->tag = TagNamesVesmar::Attackable;
    go->layer = layer;
    go->transform->SetPosition(position);
    go->AddComponent<BoxCollider>()->size = Vector3(1, 2, 1);
    auto* c = go->AddComponent<TestCharacter>();
    c->killedEffect = Prefab{"Templates/HitFx"};
    // The one record serves all characters of a test, so the health must be written before SetData
    // gets the record.
    record.HP = hp;
    c->SetData(&record, false, false);
    c->ResetAllState(position, Vector3(0));
    c->StartPlay();
    return c;
  }

  GameObject* MakeBox(const Vector3& position, const Vector3& size, const std::string& tag,
                      int layer = LayerConstantsVesmar::OBSTACLE_LAYER) {
    GameObject* go = GetWorld().CreateObject(tag + std::to_string(++made));
    go->tag = tag;
    go->layer = layer;
    go->transform->SetPosition(position);
    go->transform->SetLocalScale(size);
    go->AddComponent<BoxCollider>();
    return go;
  }

  // Empties the world between the cases of one table.
  void ResetWorldForCase() {
    // Clearing destroys the pool as well, so a new one is made and the pointer replaced;
    // characters from before are gone.
    GetWorld().Clear();
    pool = GetWorld().CreateObject("Pool")->AddComponent<PoolObjects>();
  }

  PoolObjects* pool = nullptr;
  CharacterDataVesmar record;
  // Gives objects distinct names and is not reset with the world.
  int made = 0;
};
