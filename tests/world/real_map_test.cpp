// The navigation service on a real map scene: an agent walks from a Hider spawn to a Seeker spawn
// round the walls between them, on the mesh baked when the scene loaded.
#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"
#include "platform/navigation_components.h"
#include "match/vocabulary/Vocabulary.h"
#include "platform/physics_components.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"

namespace {
int SceneIndex(const std::string& file) {
  for (int i = 0; i < SceneManager::SceneCount(); ++i)
    if (SceneManager::SceneFile(i) == file) return i;
  return -1;
}
Transform* Point(const char* path) {
  GameObject* map = GetWorld().Find("Map");
  return map ? map->transform->Find(path) : nullptr;
}
}  // namespace

TEST(RealMap, AgentWalksRoundTheWallsBetweenTwoSpawns) {
  ResetWorld();
  const int house = SceneIndex("House.json");
  ASSERT_GE(house, 1);
  ASSERT_TRUE(SceneManager::LoadScene(house));
  GetWorld().Step(1.0f / 60);  // the map's surface bakes on its first frame
  ASSERT_TRUE(NavMesh::HasMesh());

  Transform* from = Point("Points/Hider/H01");
  Transform* to = Point("Points/Seeker/S01");
  ASSERT_NE(from, nullptr);
  ASSERT_NE(to, nullptr);
  NavPath path = NavMesh::CalculatePath(from->Position(), to->Position());
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_GT(path.corners.size(), 2u) << "the way turns round the walls";
  const float straight = glm::distance(from->Position(), to->Position());
  EXPECT_GT(path.Length(), straight * 1.05f);

  GameObject* walker = GetWorld().CreateObject("Walker");
  walker->transform->SetPosition(from->Position());
  auto* agent = walker->AddComponent<NavMeshAgent>();
  agent->speed = 8;
  GetWorld().Step(1.0f / 60);
  ASSERT_TRUE(agent->SetDestination(to->Position()));
  const int limit = static_cast<int>((path.Length() / agent->speed + 10) * 60);
  int frames = 0;
  while (frames < limit && glm::distance(walker->transform->Position(), to->Position()) > 1.0f) {
    GetWorld().Step(1.0f / 60);
    ++frames;
  }
  EXPECT_LT(glm::distance(walker->transform->Position(), to->Position()), 1.0f)
      << "still " << glm::distance(walker->transform->Position(), to->Position()) << " m away after " << frames << " frames";
  ResetWorld();
}

TEST(RealMap, NoJumpOrFlightLeavesAnyMap) {
  // From the middle of each map, straight out at any height a jump or the jetpack reaches, a wall
  // stands before the open world.
  for (int scene = 1; scene < SceneManager::SceneCount(); ++scene) {
    SCOPED_TRACE(SceneManager::SceneFile(scene));
    ResetWorld();
    ASSERT_TRUE(SceneManager::LoadScene(scene));
    GetWorld().Step(1.0f / 60);
    // What guns, attacks and sight look through: those walls stop bodies, not shots.
    const uint32_t shots = LayerMaskOf(LayerConstantsVesmar::DEFAULT) | LayerMaskOf(LayerConstantsVesmar::OBSTACLE_LAYER) |
                           LayerMaskOf(LayerConstantsVesmar::SEEKER_LAYER) | LayerMaskOf(LayerConstantsVesmar::HIDER_LAYER);
    for (float height : {4.5f, 12.0f, 30.0f})
      for (Vector3 out : {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, -1)}) {
        auto hit = Physics::Raycast(Vector3(0, height, 0), out, 500.0f, ~0u);
        EXPECT_TRUE(hit.has_value()) << "open at " << height << " m toward (" << out.x << ", " << out.z << ")";
        if (height != 30.0f) continue;
        EXPECT_FALSE(Physics::Raycast(Vector3(0, height, 0), out, 500.0f, shots).has_value())
            << "a shot toward (" << out.x << ", " << out.z << ") stops at " << height << " m";
        // Bullets stop at what is tagged a wall; these are not.
        if (hit && hit->collider) {
          EXPECT_FALSE(hit->collider->gameObject->CompareTag(TagNamesVesmar::Wall)) << hit->collider->gameObject->name;
        }
      }
  }
  ResetWorld();
}
