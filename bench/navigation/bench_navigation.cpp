// Navigation costs on a synthetic 120x120 m arena of about 300 boxes (crates, walls, platforms
// with ramps, steps): the bake, path queries between random mesh points, and one crowd update
// with 9 and with 200 agents, wandering (a new destination on arrival) or chasing (a destination
// renewed every frame).
#include <benchmark/benchmark.h>

#include <numbers>
#include <random>
#include <vector>

#include "platform/navigation.h"

namespace {

// Half the side of the floor, which spans -60 to 60 on x and z.
constexpr float HALF_SIZE = 60.0f;
constexpr float DT = 1.0f / 60.0f;

Quaternion Yaw(float radians) { return glm::angleAxis(radians, Vector3(0, 1, 0)); }

// The fixed seed gives the same arena on every run: 1 floor, 4 outer walls, 150 crates, 80 walls,
// 20 platforms with 20 ramps and 25 steps, 300 boxes in all. The draws share one generator, so
// adding or moving one changes every box after it.
std::vector<NavBox> MakeArena() {
  std::mt19937 rng(1234);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto spot = [&](float margin) {
    // x is drawn in a statement of its own because C++ leaves the order of a call's arguments
    // open. Two draws inside one call could swap x and z between compilers.
    const float x = uniform(-HALF_SIZE + margin, HALF_SIZE - margin);
    return Vector3(x, 0, uniform(-HALF_SIZE + margin, HALF_SIZE - margin));
  };
  std::vector<NavBox> boxes;
  // Each box is a centre, a rotation and half extents. A centre at -0.25 with half height 0.25
  // puts the floor's surface at y = 0, which the boxes below build on.
  boxes.push_back({{0, -0.25f, 0}, {}, {HALF_SIZE, 0.25f, HALF_SIZE}});
  for (int side = 0; side < 4; ++side) {
    const float angle = side * std::numbers::pi_v<float> / 2;
    // Turns one wall about the arena's centre: at 90 degrees the middle (0, 2, 60) moves to (60,
    // 2, 0).
    boxes.push_back({Yaw(angle) * Vector3(0, 2, HALF_SIZE), Yaw(angle), {HALF_SIZE, 2, 0.5f}});
  }
  for (int i = 0; i < 150; ++i) {  // crates
    const Vector3 half(uniform(0.5f, 2), uniform(0.5f, 1.5f), uniform(0.5f, 2));
    // Raising the centre by the half height rests the crate on the floor.
    boxes.push_back({spot(4) + Vector3(0, half.y, 0), Yaw(uniform(0, 3.14f)), half});
  }
  for (int i = 0; i < 80; ++i) {  // walls
    boxes.push_back({spot(8) + Vector3(0, 1.5f, 0), Yaw(uniform(0, 3.14f)), {uniform(2, 8), 1.5f, 0.15f}});
  }
  for (int i = 0; i < 20; ++i) {  // platforms with a ramp on their +x side
    const Vector3 half(uniform(2, 5), uniform(0.75f, 1.5f), uniform(2, 5));
    const Vector3 at = spot(12) + Vector3(0, half.y, 0);
    const Quaternion turn = Yaw(uniform(0, 3.14f));
    boxes.push_back({at, turn, half});
    // The run is 2.5 times the rise, so each ramp has the same slope of about 22 degrees whatever
    // the platform's height. With half.y = 1 the height is 2, the run 5 and the sloped length
    // about 5.39.
    const float height = 2 * half.y, run = height * 2.5f, angle = std::atan2(height, run);
    // The negative angle lowers the ramp's outer end. The tilt applies first and the platform's
    // turn second, so the ramp descends away from its side however the platform is turned.
    const Quaternion tilt = turn * glm::angleAxis(-angle, Vector3(0, 0, 1));
    // The middle of the slope: half a run out from the platform's edge and, since the platform's
    // centre is at half its height, midway between its top and the floor.
    const Vector3 top = at + turn * Vector3(half.x + run / 2, 0, 0);
    // The box is 0.2 thick, so its centre moves 0.1 down along its own normal. That puts the
    // walking surface, not the middle of the box, on the line from the platform's edge to the
    // floor.
    boxes.push_back({top - tilt * Vector3(0, 0.1f, 0), tilt, {std::hypot(height, run) / 2, 0.1f, 1.5f}});
  }
  for (int i = 0; i < 25; ++i) {  // steps low enough to walk over
    boxes.push_back({spot(4) + Vector3(0, 0.15f, 0), Yaw(uniform(0, 3.14f)), {uniform(1, 3), 0.15f, uniform(1, 3)}});
  }
  return boxes;
}

// Built on the first call and kept for the whole run, so the benchmarks share one input.
const NavBuildInput& ArenaInput() {
  static const NavBuildInput input = NavInputFromBoxes(MakeArena());
  return input;
}

// Bakes once and keeps the bytes, so the query and crowd benchmarks can load the mesh without
// paying for a build each.
const std::vector<uint8_t>& ArenaBake() {
  static const std::vector<uint8_t> bytes = [] {
    auto nav = CreateDetourNavigation();
    nav->Build(ArenaInput());
    return nav->Serialize();
  }();
  return bytes;
}

// Every call returns a separate instance, so agents added by one benchmark do not linger in the
// next.
std::unique_ptr<INavigation> LoadArena() {
  auto nav = CreateDetourNavigation();
  nav->Deserialize(ArenaBake());
  return nav;
}

// Random points on the mesh, reachable from the arena's centre region.
std::vector<Vector3> MeshPoints(const INavigation& nav, int count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> coord(-HALF_SIZE + 2, HALF_SIZE - 2);
  // Points on mesh islands cut off from this anchor, such as an isolated top, are rejected, so
  // paths between the returned points exist. The loop ends only when enough points are found, so
  // the arena needs mesh near its centre.
  const auto anchor = nav.SamplePosition({0, 0, 0}, 10);
  std::vector<Vector3> points;
  while (static_cast<int>(points.size()) < count) {
    const auto p = nav.SamplePosition({coord(rng), 0, coord(rng)}, 2);
    if (p && anchor && nav.IsReachable(*anchor, *p)) points.push_back(*p);
  }
  return points;
}

void BM_Build(benchmark::State& state) {
  auto nav = CreateDetourNavigation();
  // Declared outside the loop because the counters below read the last build; build_ms is that
  // single build, not an average.
  NavBuildResult result;
  for (auto _ : state) {
    result = nav->Build(ArenaInput());
    benchmark::DoNotOptimize(result);
  }
  state.counters["boxes"] = static_cast<double>(ArenaInput().solids.size());
  state.counters["polygons"] = result.polygonCount;
  state.counters["build_ms"] = result.buildMilliseconds;
  state.counters["bake_kB"] = static_cast<double>(nav->Serialize().size()) / 1024;
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);

void BM_Deserialize(benchmark::State& state) {
  auto nav = CreateDetourNavigation();
  // Reuses one instance, so from the second pass on it loads over a mesh that is already there.
  for (auto _ : state) benchmark::DoNotOptimize(nav->Deserialize(ArenaBake()));
}
BENCHMARK(BM_Deserialize)->Unit(benchmark::kMicrosecond);

void BM_CalculatePath(benchmark::State& state) {
  auto nav = LoadArena();
  const std::vector<Vector3> points = MeshPoints(*nav, 512, 7);
  size_t i = 0;
  double corners = 0;
  for (auto _ : state) {
    // Pairs point i with point 7i + 3: 0 with 3, then 1 with 10. The two indices differ by 6i + 3,
    // which is odd, so with 512 points no query starts at its own goal.
    const NavPath path = nav->CalculatePath(points[i % points.size()], points[(i * 7 + 3) % points.size()]);
    corners += static_cast<double>(path.corners.size());
    benchmark::DoNotOptimize(path);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["corners_avg"] = corners / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CalculatePath)->Unit(benchmark::kMicrosecond);

void BM_SamplePosition(benchmark::State& state) {
  auto nav = LoadArena();
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> coord(-HALF_SIZE, HALF_SIZE);
  // The positions cover the whole floor, obstacles included, and drawing them is part of the
  // measured time.
  for (auto _ : state) benchmark::DoNotOptimize(nav->SamplePosition({coord(rng), 1, coord(rng)}, 10));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  auto nav = LoadArena();
  const std::vector<Vector3> points = MeshPoints(*nav, 512, 11);
  size_t i = 0;
  for (auto _ : state) {
    const Vector3& from = points[i % points.size()];
    // Each ray is 20 m long whatever the distance to the next point, which supplies only the
    // direction. Two equal neighbours would have no direction to normalize.
    const Vector3 to = from + glm::normalize(points[(i + 1) % points.size()] - from) * 20.0f;
    benchmark::DoNotOptimize(nav->Raycast(from, to));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// One frame of `agents` wanderers: each takes the next random destination when it arrives.
void BM_CrowdWander(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto nav = LoadArena();
  const std::vector<Vector3> points = MeshPoints(*nav, 1024, 5);
  NavAgentParams params;
  params.speed = 8;
  params.acceleration = 16;
  std::vector<NavAgentId> ids;
  size_t next = 0;
  for (int i = 0; i < count; ++i) {
    // Each agent takes two points in turn: the first starts at 0 and goes to 1, the second starts
    // at 2 and goes to 3. The same counter later supplies the new destinations.
    ids.push_back(nav->AddAgent(points[next++ % points.size()], params));
    nav->SetDestination(ids.back(), points[next++ % points.size()]);
  }
  // Two simulated seconds. No destinations are renewed here, so agents that arrive early wait for
  // the measured loop.
  for (int i = 0; i < 120; ++i) nav->Update(DT);  // spread out before measuring
  int64_t replans = 0;
  for (auto _ : state) {
    for (NavAgentId id : ids) {
      // Having no path left is taken as arrival, so an agent without a route also gets a new
      // destination.
      if (!nav->HasPath(id)) {
        nav->SetDestination(id, points[next++ % points.size()]);
        ++replans;
      }
    }
    nav->Update(DT);
  }
  state.counters["agents"] = count;
  state.counters["new_destinations_per_frame"] =
      static_cast<double>(replans) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CrowdWander)->Arg(9)->Arg(200)->Unit(benchmark::kMicrosecond);

// One frame of `agents` chasers renewing their destination every frame toward quarries that
// circle the arena.
void BM_CrowdChase(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto nav = LoadArena();
  const std::vector<Vector3> points = MeshPoints(*nav, 1024, 9);
  NavAgentParams params;
  params.speed = 8;
  params.acceleration = 16;
  std::vector<NavAgentId> ids;
  for (int i = 0; i < count; ++i) ids.push_back(nav->AddAgent(points[i], params));
  // The quarries are the 8 points after the agents' starting points, so points must hold at least
  // count + 8 entries; 200 agents use 208 of the 1,024.
  const std::vector<Vector3> quarries(points.begin() + count, points.begin() + count + 8);
  float time = 0;
  for (auto _ : state) {
    time += DT;
    for (size_t i = 0; i < ids.size(); ++i) {
      // Moves the destination round a circle of 3 m radius at one radian per second, about 0.05 m
      // per frame and one lap in 6.3 s. Adding i shifts the phase, so agents 0 and 8, which share
      // a quarry, still aim at different places.
      const Vector3 drift(3 * std::cos(time + static_cast<float>(i)), 0, 3 * std::sin(time + static_cast<float>(i)));
      nav->SetDestination(ids[i], quarries[i % quarries.size()] + drift);
    }
    nav->Update(DT);
  }
  state.counters["agents"] = count;
}
BENCHMARK(BM_CrowdChase)->Arg(9)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
