#pragma once
// A small world for the player's movement: a floor and a waist-high box on the Obstacle layer,
// and the first-person rig (capsule, mover, rotator, yaw and pitch nodes), stepped at 1/60 s.
#include <gtest/gtest.h>

#include "characters/player/PlayerMoverVesmar.h"
#include "characters/player/PlayerRotatorVesmar.h"
#include "match/vocabulary/Vocabulary.h"
#include "platform/physics_components.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace player_test {
constexpr float DT = 1.0f / 60;

// An object built inactive so its components see their fields set before they wake.
inline GameObject* Solid(const char* name, Vector3 position, Vector3 size, int layer = LayerConstantsVesmar::OBSTACLE_LAYER) {
  GameObject* go = GetWorld().CreateObject(name);
  go->SetActive(false);
  go->layer = layer;
  go->transform->SetPosition(position);
  go->AddComponent<BoxCollider>()->size = size;
  go->SetActive(true);
  return go;
}

class MovementRig : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    Solid("Floor", Vector3(0, -0.5f, 0), Vector3(80, 1, 80));
    body = GetWorld().CreateObject("Player");
    body->SetActive(false);
    body->layer = LayerConstantsVesmar::HIDER_LAYER;
    body->transform->SetPosition(Vector3(0, 1.05f, 0));
    pitch = GetWorld().CreateObject("Pitch");
    pitch->transform->SetParent(body->transform, false);
    pitch->transform->SetLocalPosition(Vector3(0, 0.7f, 0));
    controller = body->AddComponent<CharacterController>();
    mover = body->AddComponent<PlayerMoverVesmar>();
    mover->mainBody = body->transform;
    mover->characterController = controller;
    rotator = body->AddComponent<PlayerRotatorVesmar>();
    rotator->horizontalRotator = body->transform;
    rotator->verticalRotator = pitch->transform;
    body->SetActive(true);
    Frames(2);
  }
  void TearDown() override { ResetWorld(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) GetWorld().Step(DT);
  }
  // Holds the stick for `n` frames, feeding the mover as the player does each frame.
  void Walk(Vector2 stick, int n) {
    for (int i = 0; i < n; ++i) {
      mover->OnChangeMovementInput(stick.x, stick.y);
      GetWorld().Step(DT);
    }
  }
  Vector3 Position() const { return body->transform->Position(); }

  GameObject* body = nullptr;
  GameObject* pitch = nullptr;
  CharacterController* controller = nullptr;
  PlayerMoverVesmar* mover = nullptr;
  PlayerRotatorVesmar* rotator = nullptr;
};
}  // namespace player_test
