// Cost of one frame step (fixed step with detection and physics, bullet movement) with the
// attackers and projectiles of a busy match:
//   Detect/cone    50 melee attackers casting their fans of rays every physics step
//   Detect/gun     50 gun attackers casting one ray ahead every physics step
//   Bullets        200 bullets in flight (per-frame movement and path sweep, trigger contacts)
//   Busy           25 cones + 25 guns + 200 bullets
//   Empty          the same arena with no attacker and no bullet (the floor of the cost)
// Ends with one summary line per case: microseconds per step, and the share above Empty.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <type_traits>
#include <string>

#include "characters/base/CharacterVesmar.h"
#include "characters/weapons/BulletVesmar.h"
#include "characters/weapons/ConeAttackerVesmar.h"
#include "characters/weapons/GunAttackerVesmar.h"
#include "platform/physics_components.h"
#include "platform/random.h"
#include "platform/render_components.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "runtime/common/PoolObjects.h"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kTargets = 50;

// A target that takes hits and never dies, so the scene stays the same.
struct Dummy : CharacterVesmar {
  bool IsAlly() const override { return false; }
  void UpdateHP(float) override { curHP = 1000000; }
  void OnPause() override {}
  void OnUnPause() override {}
};

GameObject* Box(Vector3 at, Vector3 size, const char* tag, int layer) {
  GameObject* go = GetWorld().CreateObject(tag);
  go->tag = tag;
  go->layer = layer;
  go->transform->SetPosition(at);
  go->transform->SetLocalScale(size);
  go->AddComponent<BoxCollider>();
  return go;
}

// An arena 80 m square with walls, pillars and a ring of targets.
void BuildArena() {
  // Cleared rather than replaced: the physics scene stays bound to this world.
  GetWorld().Clear();
  Random::InitState(7);
  Box(Vector3(0, -0.5f, 0), Vector3(80, 1, 80), "Untagged", LayerConstantsVesmar::OBSTACLE_LAYER);
  for (int i = 0; i < 4; ++i) {
    float a = i * 1.5707964f;
    Box(Vector3(40 * std::cos(a), 2, 40 * std::sin(a)), Vector3(i % 2 ? 80 : 1, 4, i % 2 ? 1 : 80), TagNamesVesmar::Wall,
        LayerConstantsVesmar::OBSTACLE_LAYER);
  }
  for (int i = 0; i < 24; ++i)
    Box(Vector3(Random::Range(-30.0f, 30.0f), 1.5f, Random::Range(-30.0f, 30.0f)), Vector3(1, 3, 1),
        TagNamesVesmar::Wall, LayerConstantsVesmar::OBSTACLE_LAYER);
  for (int i = 0; i < kTargets; ++i) {
    float a = i * 6.2831853f / kTargets;
    GameObject* go = GetWorld().CreateObject("Target");
    go->tag = TagNamesVesmar::Attackable;
    go->layer = LayerConstantsVesmar::SEEKER_LAYER;
    go->transform->SetPosition(Vector3(20 * std::cos(a), 1, 20 * std::sin(a)));
    go->AddComponent<CapsuleCollider>();
    auto* d = go->AddComponent<Dummy>();
    d->curHP = 1000000;
  }
  GetWorld().CreateObject("Pool")->AddComponent<PoolObjects>();
}

template <class A> void AddAttackers(int count) {
  for (int i = 0; i < count; ++i) {
    float a = i * 6.2831853f / count + 0.05f;
    GameObject* go = GetWorld().CreateObject("Attacker");
    go->transform->SetPosition(Vector3(14 * std::cos(a), 1, 14 * std::sin(a)));
    // Half face the targets, half face into the arena.
    go->transform->SetForward(i % 2 ? Vector3(std::cos(a), 0, std::sin(a)) : Vector3(-std::cos(a), 0, -std::sin(a)));
    auto* at = go->AddComponent<A>();
    at->range = 20;
    at->SetLayer({LayerConstantsVesmar::OBSTACLE_LAYER, LayerConstantsVesmar::SEEKER_LAYER,
                  LayerConstantsVesmar::ITEM_LAYER});
    at->isActiving = true;  // no owner: nothing ever attacks, so every step detects
    if constexpr (std::is_same_v<A, ConeAttackerVesmar>) {
      at->catchAngle = 35;
      at->numOfRay = 6;
    }
  }
}

// Bullets that keep flying: each hits a wall within a few seconds and is shot again.
void AddBullets(int count) {
  Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
  for (int i = 0; i < count; ++i) {
    auto* b = PoolObjects::Ins()->SpawnObject<BulletVesmar>(Prefab{"Templates/Weapons/Bullet"},
                                                           Vector3(Random::Range(-30.0f, 30.0f), 1.2f,
                                                                   Random::Range(-30.0f, 30.0f)),
                                                           nullptr);
    if (!b) continue;
    Vector2 d = Random::InsideUnitCircle();
    Vector3 dir = glm::length(d) > 1e-3f ? glm::normalize(Vector3(d.x, 0, d.y)) : Vector3(1, 0, 0);
    b->Shoot(nullptr, b->transform, dir, 60, 0);
  }
}

int LiveBullets() {
  int n = 0;
  for (GameObject* root : GetWorld().RootObjects(GetWorld().ActiveSceneIndex()))
    if (auto* b = root->GetComponent<BulletVesmar>(); b && b->IsAvailable()) ++n;
  if (PoolObjects* pool = PoolObjects::Ins())
    for (Transform* t : pool->transform->Children())
      if (auto* b = t->gameObject->GetComponent<BulletVesmar>(); b && b->IsAvailable()) ++n;
  return n;
}

struct Figure {
  double micros = 0;
  long steps = 0;
};
std::map<std::string, Figure> figures;

void Run(benchmark::State& state, const std::string& name, int cones, int guns, int bullets) {
  BuildArena();
  AddAttackers<ConeAttackerVesmar>(cones);
  AddAttackers<GunAttackerVesmar>(guns);
  AddBullets(bullets);
  GetWorld().Step(kStep);
  Figure& f = figures[name];
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    GetWorld().Step(kStep);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(seconds);
    f.micros += seconds * 1e6;
    ++f.steps;
    // Keep the count steady: shoot again what walls and targets stopped (not timed).
    if (bullets) {
      int missing = bullets - LiveBullets();
      if (missing > 0) AddBullets(missing);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  struct Case {
    const char* name;
    int cones, guns, bullets;
  } cases[] = {{"Empty", 0, 0, 0}, {"Detect/cone", 50, 0, 0}, {"Detect/gun", 0, 50, 0},
               {"Bullets", 0, 0, 200}, {"Busy", 25, 25, 200}};
  for (const Case& c : cases)
    benchmark::RegisterBenchmark(c.name, [c](benchmark::State& s) { Run(s, c.name, c.cones, c.guns, c.bullets); })
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->MinTime(0.3);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto mean = [](const Figure& f) { return f.steps ? f.micros / static_cast<double>(f.steps) : 0.0; };
  double empty = mean(figures["Empty"]);
  std::printf("\nper frame step (1/60 s), same run:\n");
  for (const Case& c : cases) {
    double us = mean(figures[c.name]);
    std::printf("  %-12s %8.1f us  (+%.1f us over Empty)\n", c.name, us, us - empty);
  }
  return 0;
}
