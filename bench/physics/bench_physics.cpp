// Cost of a physics frame on a synthetic map of about 300 boxes: one step with 9 character moves,
// 200 bullet rays, and 200 kinematic trigger bullets flying through the map.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics.h"

namespace {

// Times slices of a character-physics frame on a pseudo-random map that every benchmark rebuilds
// for itself in a Map. Map's constructor creates the colliders and the characters and runs 60
// untimed frames, so the timed loops start from a settled world. The benchmarks then time moves
// plus step, moves alone, step alone, ray casts, or the frame with flying triggers added. Map's
// one generator supplies the layout, the headings, the rays and the bullets in turn, so adding or
// removing a draw shifts everything drawn after it.
constexpr float DT = 1.0f / 60.0f;
constexpr int OBSTACLE = 8, HIDER = 6, SEEKER = 7, ITEM = 9;
// The hider's layer and layer 0 are left out, so rays pass through the hider and through anything
// created on layer 0.
constexpr uint32_t ATTACK_MASK = LayerMaskOf(OBSTACLE) | LayerMaskOf(SEEKER) | LayerMaskOf(ITEM);

// Small deterministic generator so every run builds the same map.
struct Lcg {
  uint32_t state = 12345;
  float Next() {
    state = state * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result stays below 1:
    // at most 16777215 / 16777216.
    return float(state >> 8) / float(1u << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

PhysicsPose At(Vector3 p, Quaternion r = Quaternion(1, 0, 0, 0), Vector3 s = Vector3(1)) {
  PhysicsPose pose;
  pose.position = p;
  pose.rotation = r;
  pose.scale = s;
  return pose;
}

// The size travels as the pose's scale; the descriptor gets just the layer and the trigger flag.
ColliderId Box(IPhysicsWorld& world, Vector3 center, Vector3 size, Quaternion r, int layer, bool trigger = false) {
  ColliderDesc desc;
  desc.layer = layer;
  desc.isTrigger = trigger;
  return world.CreateCollider(desc, At(center, r, size));
}

struct Map {
  std::unique_ptr<IPhysicsWorld> world = CreateBulletPhysicsWorld();
  std::vector<ColliderId> characters;
  std::vector<Vector3> headings;
  int colliders = 0;
  int frame = 0;
  Lcg random;

  Map() {
    IPhysicsWorld& w = *world;
    Box(w, Vector3(0, -0.5f, 0), Vector3(100, 1, 100), Quaternion(1, 0, 0, 0), OBSTACLE);
    for (int side = 0; side < 4; ++side) {  // the outer walls
      const float a = glm::radians(90.0f * float(side));
      // Side 1 has a = 90 degrees: its centre is (50, 2, 0) and the same turn lays the 100 m
      // length along z, closing that edge of the floor.
      Box(w, Vector3(std::sin(a) * 50, 2, std::cos(a) * 50), Vector3(100, 4, 0.5f),
          Quaternion(Vector3(0, a, 0)), OBSTACLE);
    }
    // The floor and four outer walls. The loops below count up from here: 5 + 180 + 60 + 25 + 30 +
    // 9 = 309.
    colliders = 5;
    for (int i = 0; i < 180; ++i, ++colliders) {  // walls
      const Vector3 c(random.Range(-45, 45), 1.5f, random.Range(-45, 45));
      Box(w, c, Vector3(random.Range(1, 8), 3, 0.3f), Quaternion(Vector3(0, random.Range(0, 6.28f), 0)), OBSTACLE);
    }
    for (int i = 0; i < 60; ++i, ++colliders) {  // crates and steps
      const float h = random.Range(0.2f, 1.2f);
      // Half the height as the centre rests the crate on the floor, whose top is y = 0: h = 0.8
      // spans 0 to 0.8.
      Box(w, Vector3(random.Range(-45, 45), h * 0.5f, random.Range(-45, 45)), Vector3(1.2f, h, 1.2f),
          Quaternion(Vector3(0, random.Range(0, 6.28f), 0)), OBSTACLE);
    }
    for (int i = 0; i < 25; ++i, ++colliders) {  // ramps
      const float slope = glm::radians(random.Range(10, 40));
      // The low end is sunk into the floor, so there is no lip to climb. Unturned at 30 degrees,
      // the 6 m centre line runs from 0.5 - 1.5 = -1 to 2.
      Box(w, Vector3(random.Range(-40, 40), 0.5f, random.Range(-40, 40)), Vector3(6, 0.5f, 3),
          Quaternion(Vector3(0, random.Range(0, 6.28f), slope)), OBSTACLE);
    }
    for (int i = 0; i < 30; ++i, ++colliders) {  // coins and pick-ups
      Box(w, Vector3(random.Range(-45, 45), 0.6f, random.Range(-45, 45)), Vector3(0.6f), Quaternion(1, 0, 0, 0),
          ITEM, true);
    }
    CharacterDesc desc;
    desc.radius = 0.4f;
    desc.height = 1.8f;
    for (int i = 0; i < 9; ++i, ++colliders) {
      desc.layer = i == 0 ? HIDER : SEEKER;
      characters.push_back(w.CreateCharacter(desc, At(Vector3(random.Range(-40, 40), 3, random.Range(-40, 40)))));
      headings.push_back(Vector3(0));
    }
    // At 0.1 m down per frame this allows 6 m of descent from the 3 m start. It also leaves frame
    // at 60, so the next move picks new headings.
    for (int i = 0; i < 60; ++i) Frame();  // everyone lands
  }

  void MoveCharacters() {
    if (frame % 60 == 0) {
      for (Vector3& h : headings) {
        const float a = random.Range(0, 6.28f);
        h = Vector3(std::cos(a), 0, std::sin(a)) * 0.1f;  // 6 m/s
      }
    }
    for (size_t i = 0; i < characters.size(); ++i) {
      // The argument is a displacement for one frame, not a speed; the constant 0.1 m downward
      // part stands in for gravity.
      world->MoveCharacter(characters[i], headings[i] + Vector3(0, -0.1f, 0));
    }
    ++frame;
  }

  void Frame() {
    MoveCharacters();
    world->Step(DT);
    benchmark::DoNotOptimize(world->TakeTriggerEvents());
  }
};

void BM_StepWithNineCharacterMoves(benchmark::State& state) {
  Map map;
  for (auto _ : state) map.Frame();
  state.counters["colliders"] = double(map.colliders);
}
BENCHMARK(BM_StepWithNineCharacterMoves)->Unit(benchmark::kMicrosecond);

void BM_NineCharacterMoves(benchmark::State& state) {
  Map map;
  for (auto _ : state) map.MoveCharacters();
}
BENCHMARK(BM_NineCharacterMoves)->Unit(benchmark::kMicrosecond);

void BM_StepOnly(benchmark::State& state) {
  Map map;
  for (auto _ : state) {
    map.world->Step(DT);
    benchmark::DoNotOptimize(map.world->TakeTriggerEvents());
  }
}
BENCHMARK(BM_StepOnly)->Unit(benchmark::kMicrosecond);

// 200 attack rays per step, 30 m, against the attack layers (what the weapons cast).
void BM_TwoHundredBulletRays(benchmark::State& state) {
  Map map;
  // Drawn before timing starts, so the loop measures casting and not random numbers.
  std::vector<std::pair<Vector3, Vector3>> rays;
  for (int i = 0; i < 200; ++i) {
    const float a = map.random.Range(0, 6.28f);
    rays.emplace_back(Vector3(map.random.Range(-45, 45), 1.2f, map.random.Range(-45, 45)),
                      Vector3(std::cos(a), map.random.Range(-0.1f, 0.1f), std::sin(a)));
  }
  int hits = 0;
  for (auto _ : state) {
    for (const auto& [origin, direction] : rays) {
      if (map.world->Raycast(origin, direction, 30.0f, ATTACK_MASK)) ++hits;
    }
  }
  // A fraction from 0 to 1 over all rays cast, not hits per step.
  state.counters["hitRate"] = double(hits) / double(state.iterations() * rays.size());
}
BENCHMARK(BM_TwoHundredBulletRays)->Unit(benchmark::kMicrosecond);

// 200 kinematic trigger bullets moved 0.5 m each frame, then one step with 9 character moves.
void BM_StepWithTwoHundredKinematicBullets(benchmark::State& state) {
  Map map;
  struct Bullet {
    ColliderId id;
    Vector3 position, velocity;
  };
  std::vector<Bullet> bullets;
  for (int i = 0; i < 200; ++i) {
    const float a = map.random.Range(0, 6.28f);
    Bullet b;
    b.position = Vector3(map.random.Range(-45, 45), 1.2f, map.random.Range(-45, 45));
    b.velocity = Vector3(std::cos(a), 0, std::sin(a)) * 0.5f;
    b.id = Box(*map.world, b.position, Vector3(0.1f, 0.1f, 0.3f), Quaternion(1, 0, 0, 0), 0, true);
    RigidBodyDesc kinematic;
    kinematic.isKinematic = true;
    map.world->AddRigidBody(b.id, kinematic);
    bullets.push_back(b);
  }
  size_t events = 0;
  for (auto _ : state) {
    for (Bullet& b : bullets) {
      b.position += b.velocity;
      // The turn-back at 48 m comes before the outer walls' inner faces at 49.75 m. The velocity
      // is kept, so the bullet flies out again from the centre.
      if (std::fabs(b.position.x) > 48 || std::fabs(b.position.z) > 48) b.position = Vector3(0, 1.2f, 0);
      // The size must be repeated, because At would otherwise set the scale to 1.
      map.world->SetPose(b.id, At(b.position, Quaternion(1, 0, 0, 0), Vector3(0.1f, 0.1f, 0.3f)));
    }
    map.MoveCharacters();
    map.world->Step(DT);
    events += map.world->TakeTriggerEvents().size();
  }
  state.counters["eventsPerStep"] = double(events) / double(state.iterations());
}
BENCHMARK(BM_StepWithTwoHundredKinematicBullets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
