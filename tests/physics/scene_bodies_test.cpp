// Scene colliders find the rigid body they belong to (on their object or an ancestor), and find
// it again when the hierarchy or the components change.
#include <gtest/gtest.h>

#include "platform/physics_components.h"
#include "tests/core/test_world.h"

namespace {

using SceneBodies = WorldTest;

TEST_F(SceneBodies, AttachedBodyFollowsReparentingAddedAndDestroyedBodies) {
  GameObject* holder = GetWorld().CreateObject("Holder");
  Rigidbody* first = holder->AddComponent<Rigidbody>();
  GameObject* part = GetWorld().CreateObject("Part");
  part->transform->SetParent(holder->transform);
  auto* box = part->AddComponent<BoxCollider>();
  EXPECT_EQ(box->AttachedRigidbody(), first);
  Frames(1);
  EXPECT_EQ(box->AttachedRigidbody(), first);

  GameObject* other = GetWorld().CreateObject("Other");
  part->transform->SetParent(other->transform);
  EXPECT_EQ(box->AttachedRigidbody(), nullptr);
  Rigidbody* second = other->AddComponent<Rigidbody>();
  EXPECT_EQ(box->AttachedRigidbody(), second);

  Rigidbody* own = part->AddComponent<Rigidbody>();
  EXPECT_EQ(box->AttachedRigidbody(), own) << "the nearest body wins";
  part->transform->SetParent(nullptr);
  GetWorld().Destroy(other);
  Frames(1);
  EXPECT_EQ(box->AttachedRigidbody(), own);
}

TEST_F(SceneBodies, ABodyAddedAfterTheColliderIsSimulatedAndMovesItsObject) {
  GameObject* floor = GetWorld().CreateObject("Floor");
  floor->AddComponent<BoxCollider>()->size = Vector3(20, 1, 20);
  GameObject* crate = GetWorld().CreateObject("Crate");
  crate->transform->SetPosition(Vector3(0, 5, 0));
  crate->AddComponent<BoxCollider>();
  Frames(10);
  EXPECT_FLOAT_EQ(crate->transform->Position().y, 5.0f) << "no body: it stays";
  crate->AddComponent<Rigidbody>();
  Frames(120);
  EXPECT_NEAR(crate->transform->Position().y, 1.0f, 0.05f) << "resting on the floor";
}

}  // namespace
