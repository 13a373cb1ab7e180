#pragma once
// The player in a match on a real map, driven by a thumb script: the House map, the managers the
// player talks to (pool, audio with numbered effects, store, camera controller, game manager),
// the in-match input layout, and the player from its template with test records.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/player/CameraControllerVesmar.h"
#include "characters/player/PlayerMoverVesmar.h"
#include "characters/player/PlayerRotatorVesmar.h"
#include "characters/player/PlayerVesmar.h"
#include "match/controller/GameManager.h"
#include "match/input/PlayerInputScriptVesmar.h"
#include "match/input/RemoteSwitchesVesmar.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/log.h"
#include "platform/physics_components.h"
#include "platform/preferences.h"
#include "platform/scene_loading.h"
#include "platform/time.h"
#include "platform/virtual_camera.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/audio/AudioItem.h"
#include "runtime/audio/AudioManager.h"
#include "runtime/common/PoolObjects.h"
#include "tests/player/input_layout.h"

namespace player_test {

constexpr float FRAME = 1.0f / 60;
constexpr int HOUSE = 1;
// Open lawn south of the house, facing west along z = -26 with nothing in the way for 20 m.
inline const Vector3 LAWN_START(-16, 0.1f, -26);
inline const Vector3 FACING_WEST(0, -90, 0);

class PlayerMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    Time::SetTimeScale(1);
    SetPreferences(CreateMemoryPreferences());
    FrameInput() = InputState{};
    Log::SetSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
    RemoteSwitchesVesmar::Override(RemoteSwitchesVesmar::USE_JETPACK, jetpackOn);
    RemoteSwitchesVesmar::Override(RemoteSwitchesVesmar::USE_DRAG_BUTTON, true);
    ASSERT_TRUE(SceneManager::LoadScene(HOUSE));

    Manager("PoolObjects")->AddComponent<PoolObjects>();
    GameObject* audioHost = Manager("AudioManager");
    audioHost->SetActive(false);
    audio = audioHost->AddComponent<AudioManager>();
    for (int i = 0; i < 8; ++i)
      audio->SFXClips.push_back(std::make_shared<AudioClip>("sfx" + std::to_string(i), std::vector<int16_t>(48000, 0), 1, 48000));
    audioHost->SetActive(true);
    // The store answers progress values; its catalogue load is not needed, so it never starts.
    GameObject* storeHost = Manager("DataManager");
    storeHost->SetActive(false);
    store = storeHost->AddComponent<DataManagerVesmar>();
    store->SetEnabled(false);
    storeHost->SetActive(true);

    GameObject* mainCamera = Manager("MainCamera");
    brain = mainCamera->AddComponent<CameraBrain>();
    brain->defaultBlend = 0.5f;
    GameObject* camHost = Manager("CameraController");
    camHost->SetActive(false);
    auto* cams = camHost->AddComponent<CameraControllerVesmar>();
    cams->cameras = {Manager("Overview")->AddComponent<VirtualCamera>(), Manager("FirstPerson")->AddComponent<VirtualCamera>()};
    camHost->SetActive(true);

    input.Build(true);

    GameObject* go = GetWorld().Instantiate(Prefab{"Templates/Player"});
    ASSERT_NE(go, nullptr);
    player = go->GetComponent<PlayerVesmar>();
    ASSERT_NE(player, nullptr);
    Manager("GameManager")->AddComponent<GameManager>()->player = player;

    hider.name = "TestHider";
    hider.IsHuman = true;
    hider.HP = 100;
    hider.PlayerHPMultiply = 1.5f;
    hider.HealNum = 10;
    player->hunterModelData = &hider;
    seeker.name = "TestSeeker";
    seeker.HP = 200;
    seeker.PlayerHPMultiply = 1.5f;
    seeker.BaseDamage = 40;
    seeker.BaseAttackRange = 2;
    rifle.ID = "TestRifle";
    rifle.BulletNum = 30;
    rifle.FireRate = 0.1f;
    rifle.ReloadTime = 1.5f;
    rifle.Damage = 20;

    Frames(1);
  }

  void TearDown() override {
    Log::SetSink(nullptr);
    RemoteSwitchesVesmar::ClearOverrides();
    FrameInput() = InputState{};
    Time::SetTimeScale(1);
    ResetWorld();
  }

  GameObject* Manager(const char* name) { return GetWorld().CreateObject(name); }

  // A Hider match from its start point, played until the camera fly-in is over.
  void StartHider(Vector3 at = LAWN_START, Vector3 facing = FACING_WEST) {
    player->SetHiderRole(&rifle);
    Start(at, facing);
  }
  void StartSeeker(Vector3 at = LAWN_START, Vector3 facing = FACING_WEST) {
    player->SetSeekerRole(&seeker);
    Start(at, facing);
  }
  void Start(Vector3 at, Vector3 facing) {
    player->ResetAllState(at, facing);
    player->StartPlay();
    for (int i = 0; i < 120 && !player->isActiving; ++i) Frames(1);
    ASSERT_TRUE(player->isActiving);
    Frames(10);  // settled on the ground
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      FrameInput().BeginFrame();
      if (script) script->Apply(FrameInput());
      GetWorld().Step(FRAME);
    }
  }
  // Runs the script to its end (plus the frame that releases everything).
  void Play(PlayerInputScriptVesmar& s) {
    script = &s;
    while (!s.Done()) Frames(1);
    Frames(1);
    script = nullptr;
  }
  // Runs `frames` frames of the step, calling `each` after every frame.
  template <class F> void PlayEach(PlayerInputScriptVesmar& s, F&& each) {
    script = &s;
    while (!s.Done()) {
      Frames(1);
      each();
    }
    Frames(1);
    script = nullptr;
  }

  // Effects `index` currently sounding.
  int Sounding(int index) const {
    int n = 0;
    std::vector<AudioItem*> items;
    audio->gameObject->GetComponentsInChildren<AudioItem>(items);
    for (AudioItem* item : items)
      if (AudioSource* src = item->Source(); src && src->IsPlaying() && src->Clip() == audio->SFXClips[index]) ++n;
    return n;
  }

  Vector3 Position() const { return player->transform->Position(); }
  PlayerMoverVesmar* Mover() const { return player->Mover(); }

  bool jetpackOn = true;
  std::vector<std::string> errors;
  AudioManager* audio = nullptr;
  DataManagerVesmar* store = nullptr;
  CameraBrain* brain = nullptr;
  InputLayout input;
  PlayerVesmar* player = nullptr;
  PlayerInputScriptVesmar* script = nullptr;
  CharacterDataVesmar hider, seeker;
  WeaponDataVesmar rifle;
};
}  // namespace player_test
