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

// The answer is kept while only other trees change, and found again when an ancestor above the
// collider's own object gains a body or is moved under another tree.
TEST_F(SceneBodies, AttachedBodyFollowsChangesAboveItsObjectNotElsewhere) {
  GameObject* top = GetWorld().CreateObject("Top");
  GameObject* middle = GetWorld().CreateObject("Middle");
  middle->transform->SetParent(top->transform);
  GameObject* part = GetWorld().CreateObject("Part");
  part->transform->SetParent(middle->transform);
  auto* box = part->AddComponent<BoxCollider>();
  EXPECT_EQ(box->AttachedRigidbody(), nullptr);

  GameObject* elsewhere = GetWorld().CreateObject("Elsewhere");
  Rigidbody* elsewhereBody = elsewhere->AddComponent<Rigidbody>();
  GetWorld().CreateObject("Child")->transform->SetParent(elsewhere->transform);
  EXPECT_EQ(box->AttachedRigidbody(), nullptr);

  Rigidbody* topBody = top->AddComponent<Rigidbody>();
  EXPECT_EQ(box->AttachedRigidbody(), topBody) << "a body two levels up";
  middle->transform->SetParent(elsewhere->transform);
  EXPECT_EQ(box->AttachedRigidbody(), elsewhereBody) << "the middle object moved to another tree";
  Rigidbody* middleBody = middle->AddComponent<Rigidbody>();
  EXPECT_EQ(box->AttachedRigidbody(), middleBody);
  elsewhere->transform->SetParent(top->transform);
  EXPECT_EQ(box->AttachedRigidbody(), middleBody) << "a new root above: the nearest body still wins";
  Frames(1);
  EXPECT_EQ(box->AttachedRigidbody(), middleBody);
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

namespace {
struct TriggerLog : Component {
  int enters = 0, exits = 0;
  void OnTriggerEnter(Collider*) override { ++enters; }
  void OnTriggerExit(Collider*) override { ++exits; }
};

// A still trigger box at the origin, logging what enters and leaves it.
TriggerLog* StillZone() {
  GameObject* zone = GetWorld().CreateObject("Zone");
  zone->AddComponent<BoxCollider>()->SetTrigger(true);
  return zone->AddComponent<TriggerLog>();
}
}  // namespace

// A collider follows its object however it is moved (its own transform, an ancestor's, a
// re-parenting), after standing still for a while, and contacts with a resting trigger follow.
TEST_F(SceneBodies, CollidersFollowEveryKindOfMoveIntoAndOutOfAStillTrigger) {
  auto* log = StillZone();
  GameObject* carrier = GetWorld().CreateObject("Carrier");
  carrier->transform->SetPosition(Vector3(10, 0, 0));
  GameObject* crate = GetWorld().CreateObject("Crate");
  crate->transform->SetParent(carrier->transform, false);
  crate->AddComponent<BoxCollider>();
  Frames(5);
  EXPECT_EQ(log->enters, 0);

  carrier->transform->SetPosition(Vector3(0.5f, 0, 0));  // an ancestor moves
  Frames(5);
  EXPECT_EQ(log->enters, 1);
  crate->transform->SetParent(nullptr, false);  // its local pose (0, 0, 0) becomes its world pose
  Frames(5);
  EXPECT_EQ(log->exits, 0);
  crate->transform->SetLocalPosition(Vector3(0, 5, 0));  // its own move
  Frames(5);
  EXPECT_EQ(log->exits, 1);
  carrier->transform->SetLocalScale(Vector3(20));  // a scaled ancestor reaches the trigger again
  crate->transform->SetParent(carrier->transform, false);
  crate->transform->SetLocalPosition(Vector3(-0.5f, 0, 0));
  Frames(5);
  EXPECT_EQ(log->enters, 2);
}

// A ball turned about its own centre stays where it was for the triggers; one whose centre is off
// its object swings with the turn; either follows a move after any number of turns.
TEST_F(SceneBodies, ABallTurnedInPlaceKeepsItsContactsAndAnOffCentreBallSwings) {
  struct Case {
    const char* name;
    Vector3 centre;
    int entersAfterTurns, entersAfterMove;
  };
  for (const Case& c : {Case{"centred", Vector3(0), 0, 1}, Case{"off centre", Vector3(0.8f, 0, 0), 1, 1}}) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    auto* log = StillZone();
    GameObject* coin = GetWorld().CreateObject("Coin");
    coin->transform->SetPosition(Vector3(1, 0, 0));
    coin->SetActive(false);  // the shape is described when the collider is enabled
    auto* ball = coin->AddComponent<SphereCollider>();
    ball->radius = 0.3f;
    ball->center = c.centre;  // the off-centre ball starts at x = 1.8, clear of the zone
    coin->SetActive(true);
    Frames(3);
    ASSERT_EQ(log->enters, 0);
    for (int i = 0; i < 30; ++i) {  // half a turn about the vertical, a frame at a time
      coin->transform->Rotate(Vector3(0, 6, 0), true);
      Frames(1);
    }
    EXPECT_EQ(log->enters, c.entersAfterTurns);
    coin->transform->SetPosition(Vector3(c.centre == Vector3(0) ? 0.6f : 1.0f, 0, -0.1f));
    Frames(3);
    EXPECT_EQ(log->enters, c.entersAfterMove) << "a move after the turns";
    coin->transform->SetPosition(Vector3(5, 0, 0));
    Frames(3);
    EXPECT_EQ(log->exits, 1);
  }
}

// Each step pushes the colliders whose object moved: every collider of a moved object, one
// disabled and enabled again, one whose object was destroyed right after a move; and a layer
// change on a still object reaches the queries.
TEST_F(SceneBodies, EveryMovedColliderAndEveryLayerChangeReachesTheWorld) {
  auto* log = StillZone();
  GameObject* pair = GetWorld().CreateObject("Pair");
  pair->transform->SetPosition(Vector3(10, 0, 0));
  pair->AddComponent<BoxCollider>()->size = Vector3(0.2f);
  pair->AddComponent<SphereCollider>()->radius = 0.1f;
  Frames(3);
  pair->transform->SetPosition(Vector3(0.3f, 0, 0));
  Frames(2);
  EXPECT_EQ(log->enters, 2) << "both colliders of the object";

  pair->SetActive(false);
  Frames(2);
  EXPECT_EQ(log->exits, 2);
  pair->transform->SetPosition(Vector3(10, 0, 0));
  pair->SetActive(true);
  Frames(2);
  pair->transform->SetPosition(Vector3(-0.3f, 0, 0));
  Frames(2);
  EXPECT_EQ(log->enters, 4) << "enabled again";

  // Moved after the frame's steps and torn down at its end: its pose change is dropped with it.
  struct MoveAndGo : Component {
    void LateUpdate() override {
      transform->SetPosition(Vector3(0, 20, 0));
      gameObject->GetWorld().Destroy(gameObject);
    }
  };
  GameObject* gone = GetWorld().CreateObject("Gone");
  gone->transform->SetPosition(Vector3(0, 10, 0));
  gone->AddComponent<BoxCollider>();
  Frames(2);
  gone->AddComponent<MoveAndGo>();
  Frames(3);

  GameObject* wall = GetWorld().CreateObject("Wall");
  wall->transform->SetPosition(Vector3(0, 0, 5));
  wall->layer = 3;
  wall->AddComponent<BoxCollider>();
  Frames(2);
  const Vector3 from(0, 0, 8), down(0, 0, -1);
  EXPECT_TRUE(Physics::Raycast(from, down, 5, LayerMaskOf(3)));
  wall->layer = 5;
  Frames(1);
  EXPECT_FALSE(Physics::Raycast(from, down, 5, LayerMaskOf(3))) << "the wall left layer 3";
  EXPECT_TRUE(Physics::Raycast(from, down, 5, LayerMaskOf(5)));
}
