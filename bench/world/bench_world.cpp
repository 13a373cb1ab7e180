// World costs on the real maps, per map: the navigation mesh bake; path queries between random
// spawn points; one physics step plus one crowd update with 9 characters and with 200 agents
// (each agent a character capsule in the map's physics that follows its agent, wandering between
// spawn points). Run from the repository root (or set HIDEOUT_RESOURCES).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "match/map/MapVesmar.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/navigation_components.h"
#include "platform/physics.h"
#include "platform/physics_components.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"

namespace {
// One fixed step feeds both the crowd update and the physics step, so agents and bodies advance by
// the same time in each iteration.
constexpr float DT = 1.0f / 60.0f;

// One map loaded into a fresh world, with its bake input and its spawn points on the mesh.
struct LoadedMap {
  int index = 0;
  NavBuildInput input;
  std::unique_ptr<INavigation> nav;
  std::vector<Vector3> spawns;

  // The world is global, so it is reset first and holds only this map. False means the scene, the
  // bake, the MapVesmar lookup or the spawn count failed, and callers must not use the rest of the
  // struct then.
  bool Load(int i) {
    index = i;
    ResetWorld();
    if (!SceneManager::LoadScene(i)) return false;
    input = NavInputFromBoxes(NavMeshSurface::CollectStaticBoxes(i));
    nav = CreateDetourNavigation();
    if (!nav->Build(input).success) return false;
    MapVesmar* map = nullptr;
    for (GameObject* root : GetWorld().RootObjects(i))
      if ((map = root->GetComponentInChildren<MapVesmar>())) break;
    if (!map) return false;
    spawns.clear();
    // Hider and seeker points share one pool. A point with no mesh position found is skipped, and
    // the sampled position is stored instead of the transform's own.
    for (const auto* list : {&map->hiderAvailablePositions, &map->seekerAvailablePositions})
      for (Transform* t : *list)
        if (auto p = nav->SamplePosition(t->Position(), 1.0f)) spawns.push_back(*p);
    // Two points let a start and a goal differ, and an empty list would make the size() - 1 bound
    // in the benchmarks wrap around.
    return spawns.size() >= 2;
  }
};

void BM_NavBake(benchmark::State& state, int index) {
  LoadedMap m;
  if (!m.Load(index)) return state.SkipWithError("map does not load");
  // Creating and destroying the navigation object is timed along with the build. Collecting the
  // boxes is not, because the input was kept by Load.
  for (auto _ : state) {
    auto nav = CreateDetourNavigation();
    NavBuildResult r = nav->Build(m.input);
    benchmark::DoNotOptimize(r.polygonCount);
  }
  state.counters["polygons"] = m.nav->PolygonCount();
}

void BM_PathQueries(benchmark::State& state, int index) {
  LoadedMap m;
  if (!m.Load(index)) return state.SkipWithError("map does not load");
  // A fixed seed repeats the same sequence of draws on each run.
  std::mt19937 rng(7);
  std::uniform_int_distribution<size_t> pick(0, m.spawns.size() - 1);
  size_t corners = 0;
  for (auto _ : state) {
    // Both draws can land on the same point, so some queries have no distance to cover.
    NavPath path = m.nav->CalculatePath(m.spawns[pick(rng)], m.spawns[pick(rng)]);
    corners += path.corners.size();
    benchmark::DoNotOptimize(path.status);
  }
  state.SetItemsProcessed(state.iterations());
  // An average over the loop: 300 corners in 100 iterations report 3.
  state.counters["corners/path"] = benchmark::Counter(static_cast<double>(corners) / state.iterations());
}

void BM_StepAndCrowd(benchmark::State& state, int index) {
  LoadedMap m;
  if (!m.Load(index)) return state.SkipWithError("map does not load");
  const int count = static_cast<int>(state.range(0));
  IPhysicsWorld& physics = Physics::World();
  std::mt19937 rng(11);
  std::uniform_int_distribution<size_t> pick(0, m.spawns.size() - 1);
  std::vector<NavAgentId> agents;
  std::vector<ColliderId> bodies;
  // agents[i] and bodies[i] belong together, so both lists must grow in step.
  for (int i = 0; i < count; ++i) {
    const Vector3 at = m.spawns[pick(rng)];
    agents.push_back(m.nav->AddAgent(at));
    m.nav->SetDestination(agents.back(), m.spawns[pick(rng)]);
    PhysicsPose pose;
    pose.position = at + Vector3(0, 1.0f, 0);
    bodies.push_back(physics.CreateCharacter(CharacterDesc{}, pose));
  }
  for (auto _ : state) {
    m.nav->Update(DT);
    for (int i = 0; i < count; ++i) {
      // Agents that have no path get a new goal, which keeps the crowd walking however many
      // iterations run.
      if (!m.nav->HasPath(agents[i])) m.nav->SetDestination(agents[i], m.spawns[pick(rng)]);
      const Vector3 target = m.nav->GetPosition(agents[i]) + Vector3(0, 1.0f, 0);
      // The move is measured from where the body really is, so a blocked body carries its lag into
      // the next frame: agent at x 2.0 and body at 1.9 give a move of 0.1.
      physics.MoveCharacter(bodies[i], target - physics.GetPose(bodies[i]).position);
    }
    physics.Step(DT);
  }
  state.counters["agents"] = count;
}
}  // namespace

int main(int argc, char** argv) {
  Log::SetEnabled(false);
  ResetWorld();
  // Starts at 1, so scene 0 gets no benchmarks. Registration has to come before
  // RunSpecifiedBenchmarks.
  for (int i = 1; i < SceneManager::SceneCount(); ++i) {
    std::string name = SceneManager::SceneFile(i);
    name = name.substr(0, name.find('.'));
    benchmark::RegisterBenchmark(("NavBake/" + name).c_str(), BM_NavBake, i)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PathQueries/" + name).c_str(), BM_PathQueries, i)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("StepAndCrowd/" + name).c_str(), BM_StepAndCrowd, i)
        ->Arg(9)
        ->Arg(200)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ResetWorld();
  return 0;
}
