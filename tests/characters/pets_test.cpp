// Pets trot after their target with a rest band between 2 and 5 metres.
#include "characters/pets/PetModelVesmar.h"
#include "characters/pets/PetVesmar.h"
#include "characters_world.h"
#include "progression/data/PetDataVesmar.h"

namespace {

// Sets up a pet whose model comes from a template written for the test, moves its owner about and
// steps frames to see how the pet reacts. Setup comes first, since it places the pet, attaches the
// model and, given a record, enables following. The movement test then relies on hysteresis:
// beyond 5 metres the pet starts, and once moving it keeps on until it is under 2.
class Pets : public CharactersWorld {
 protected:
  void SetUp() override {
    CharactersWorld::SetUp();
    Write("Templates/PetBody.json", R"({"name": "PetBody", "components": [{"type": "PetModelVesmar"}]})");
    owner = GetWorld().CreateObject("Owner");
    pet = GetWorld().CreateObject("Pet")->AddComponent<PetVesmar>();
    pet->followSpeed = 3;
    dog.Model = Prefab{"Templates/PetBody"};
  }
  GameObject* owner = nullptr;
  PetVesmar* pet = nullptr;
  PetDataVesmar dog;
};

TEST_F(Pets, SetupPlacesNearTheTargetWithItsModel) {
  owner->transform->SetPosition(Vector3(10, 2, -4));
  pet->Setup(owner->transform, &dog);
  Vector3 p = pet->transform->Position();
  // Setup may shift the pet by up to a metre on x and z, here 9 to 11 and -5 to -3, but keeps the
  // target's height exactly.
  EXPECT_LE(std::abs(p.x - 10), 1.0f);
  EXPECT_LE(std::abs(p.z + 4), 1.0f);
  EXPECT_EQ(p.y, 2);
  ASSERT_NE(pet->model, nullptr);
  EXPECT_EQ(pet->model->transform->Parent(), pet->transform);
  EXPECT_TRUE(pet->isSettedUp);
  // Without a record: placed, no model, inert even when the target runs away.
  PetModelVesmar* old = pet->model;
  pet->Setup(owner->transform, nullptr);
  EXPECT_EQ(pet->model, nullptr);
  EXPECT_FALSE(old->IsAvailable());
  EXPECT_FALSE(pet->isSettedUp);
  Vector3 placed = pet->transform->Position();
  // The owner is now about 40 metres off, far past the distance that would start a working pet.
  owner->transform->SetPosition(Vector3(50, 2, 0));
  Frames(30);
  EXPECT_EQ(pet->transform->Position(), placed);
}

TEST_F(Pets, RestsInsideTheBandRunsBeyondItAndStopsUnderTwoMetres) {
  pet->Setup(owner->transform, &dog);
  struct Case {
    float distance;
    bool moves;
  } cases[] = {{4, false}, {5, false}, {5.1f, true}};
  for (const Case& c : cases) {
    // Cleared for each case, because a pet already moving would go on through the band and hide
    // whether the distance alone starts it.
    pet->isMoving = false;
    pet->transform->SetPosition(Vector3(0));
    owner->transform->SetPosition(Vector3(c.distance, 0, 0));
    Frames(1);
    EXPECT_EQ(pet->isMoving, c.moves) << c.distance;
  }
  // Two seconds at 3 m/s cover up to 6 metres, and only about 3.1 are needed to get from 5.1 to
  // under 2.
  Frames(120);  // runs in, 3 m/s
  EXPECT_FALSE(pet->isMoving);
  float d = glm::distance(pet->transform->Position(), owner->transform->Position());
  EXPECT_LT(d, 2.0f);
  // One frame moves 3 / 60 = 0.05 metres, so stopping on the first frame under 2 leaves the
  // distance between 1.95 and 2.
  EXPECT_GT(d, 2.0f - 3.0f / 60 - 1e-4f);
  EXPECT_GT(pet->transform->Forward().x, 0.99f);  // looks at its owner
}

}  // namespace
