// The game's physics and navigation against the raw libraries, in one process, on the same map:
// the largest map's scene is loaded with every game behaviour switched off, so a world frame
// runs only the scene colliders, the physics step and the navigation agents; beside it a raw
// Bullet world holds the same collider shapes and a raw DetourCrowd walks the same baked mesh.
// N agents (a bot's capsule and agent settings) wander on both sides to the same sequence of
// mesh points. The two sides run alternately, a block of frames each, and the ratio of their
// medians is printed for 10, 100 and 500 agents (the goal is at most 1.5).
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/crowd_tuning.h"
#include "platform/log.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"

namespace {

// Both sides advance by this one step, so the same number of frames covers the same simulated time
// on each.
constexpr float DT = 1.0f / 60.0f;
constexpr int BOT_LAYER = 7;
constexpr float ARRIVED = 0.5f;
// The number of points Boot tries to collect. It may end with fewer, which is why every lookup in
// the list wraps with the list's actual size.
constexpr int POINTS = 512;
// Bot agent settings (Templates/Bots/BotSeeker).
constexpr float SPEED = 8, ACCELERATION = 30, RADIUS = 0.5f, HEIGHT = 2.0f;

using Clock = std::chrono::steady_clock;
// Raw collision groups.
constexpr int SCENERY = 1, TRIGGERS = 2, MOVERS = 4;

btVector3 Bt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion Bt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// Height is left out, so an agent standing above or below its target still counts as near it. The
// raw pointer must lead to three floats in x, y, z order.
float Distance2D(const float* a, const Vector3& b) { return std::hypot(a[0] - b.x, a[2] - b.z); }

// Mesh points every agent walks to in turn, the same list on both sides.
std::vector<Vector3> g_points;

// --- the game side -------------------------------------------------------------------------

bool IsEngineComponent(Component* c) {
  // A cast to a base class also accepts what derives from it, so a BoxCollider passes as a
  // Collider.
  return dynamic_cast<Collider*>(c) || dynamic_cast<Rigidbody*>(c) || dynamic_cast<NavMeshAgent*>(c) ||
         dynamic_cast<NavMeshSurface*>(c);
}

// Disables components and leaves the objects active, then recurses through the children, so
// colliders and agents anywhere in the hierarchy keep working.
void SwitchOffBehaviours(GameObject* go) {
  for (auto& c : go->Components())
    if (!IsEngineComponent(c.get())) c->SetEnabled(false);
  for (Transform* t : go->transform->Children()) SwitchOffBehaviours(t->gameObject);
}

// agents[i] and next[i] describe the same agent. next[i] is a running counter into g_points that
// is wrapped only when it is read.
struct GameSide {
  std::vector<NavMeshAgent*> agents;
  std::vector<size_t> next;

  void Spawn(int n) {
    for (int i = 0; i < n; ++i) {
      GameObject* go = GetWorld().CreateObject("Agent");
      go->layer = BOT_LAYER;
      go->transform->SetPosition(g_points[static_cast<size_t>(i) % g_points.size()]);
      auto* capsule = go->AddComponent<CapsuleCollider>();
      // With a height of 2, a centre one metre up makes the capsule reach from the object's
      // position to 2 m above it, so the object stands at its feet.
      capsule->center = Vector3(0, 1, 0);
      capsule->radius = RADIUS;
      capsule->height = HEIGHT;
      // The object is inactive while the agent is added and its fields are filled, so its settings
      // are already in place when SetActive(true) switches it on.
      go->SetActive(false);
      auto* agent = go->AddComponent<NavMeshAgent>();
      agent->speed = SPEED;
      agent->acceleration = ACCELERATION;
      agent->angularSpeed = 540;
      agent->radius = RADIUS;
      agent->height = HEIGHT;
      go->SetActive(true);
      agents.push_back(agent);
      // Agent i starts at point i and heads for point 7i + 1: agent 0 goes to 1, agent 1 to 8,
      // agent 2 to 15. With all 512 points found, start and target never coincide, because they
      // differ by 6i + 1, which is odd. RawSide::Spawn uses the same formula and must stay in step
      // with it.
      next.push_back(static_cast<size_t>(i) * 7 + 1);
      agent->SetDestination(g_points[next.back() % g_points.size()]);
    }
  }
  void Frame() {
    for (size_t i = 0; i < agents.size(); ++i) {
      NavMeshAgent* a = agents[i];
      const Vector3 p = a->transform->Position(), target = g_points[next[i] % g_points.size()];
      // The counter moves on before the lookup, and the new destination is set before the world
      // steps, so the agent can act on it within the same frame.
      if (std::hypot(p.x - target.x, p.z - target.z) < ARRIVED) a->SetDestination(g_points[++next[i] % g_points.size()]);
    }
    GetWorld().Step(DT);
  }
  void Clear() {
    for (NavMeshAgent* a : agents) GetWorld().Destroy(a->gameObject);
    agents.clear();
    next.clear();
    GetWorld().Step(DT);
  }
};

// --- the raw side --------------------------------------------------------------------------

struct RawSide {
  // Order matters in these members: each one is built after those whose address it takes, and the
  // world goes before them on destruction. The shapes come before the objects that point to them,
  // so they outlive those objects.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btCollisionObject*> capsules;
  // Bullet measures a capsule's height between the centres of its two end spheres. A total of 2
  // with radius 0.5 therefore becomes 2 - 2 * 0.5 = 1.
  btCapsuleShape capsuleShape{RADIUS, HEIGHT - 2 * RADIUS};

  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  // slots, targets, next and capsules run in parallel, one entry per spawned agent. A slot is the
  // crowd's own index for that agent and need not equal its position here.
  std::vector<int> slots;
  std::vector<Vector3> targets;
  std::vector<size_t> next;

  // The objects are destroyed before the world member, so they have to leave the world here or its
  // destructor would walk over freed memory. After a failed LoadMesh the crowd may still be null;
  // Clear then has no slots to remove, and the Detour free functions accept null.
  ~RawSide() {
    Clear();
    for (auto& o : objects) world.removeCollisionObject(o.get());
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }

  // The same shapes at the same poses as the scene's colliders.
  void MirrorColliders() {
    // Otherwise Bullet would recompute the bounds of every object on each step, the motionless
    // scenery included. With this off it refreshes active objects only.
    world.setForceUpdateAllAabbs(false);
    for (Collider* c : Physics::AllColliders()) {
      if (!c->Id().IsValid() || dynamic_cast<CharacterController*>(c)) continue;
      // A mirrored object has a negative scale, which would give the shape a negative size.
      const Vector3 scale = glm::abs(c->transform->LossyScale());
      std::unique_ptr<btCollisionShape> shape;
      // Bullet takes half extents: a size of 2 at scale 3 is 6 across and gives 3.
      if (auto* b = dynamic_cast<BoxCollider*>(c)) shape = std::make_unique<btBoxShape>(Bt(b->size * scale * 0.5f));
      else if (auto* s = dynamic_cast<SphereCollider*>(c)) shape = std::make_unique<btSphereShape>(s->radius * scale.x);
      else if (auto* k = dynamic_cast<CapsuleCollider*>(c))
        shape = std::make_unique<btCapsuleShape>(k->radius * scale.x, std::max(0.0f, k->height * scale.y - 2 * k->radius));
      // A collider of some other kind has no raw counterpart here and is left out of the raw
      // world.
      if (!shape) continue;
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape.get());
      // TransformPoint applies the object's scale and rotation to the collider's centre offset, so
      // an off-centre collider lands where the scene has it.
      btTransform at(Bt(c->transform->Rotation()), Bt(c->transform->TransformPoint(c->center)));
      object->setWorldTransform(at);
      // As a hand-made game would: scenery never pairs with scenery; triggers pair with movers.
      object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                (c->isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
      // Sleeping objects are not active, so the step skips their bounds. This works together with
      // setForceUpdateAllAabbs(false) above.
      object->setActivationState(ISLAND_SLEEPING);
      // Bullet makes a pair only if each object's mask contains the other's group. Movers and
      // triggers name each other, while scenery has mask 0 and pairs with nothing, so the agents'
      // capsules never collide with it or with one another.
      if (c->isTrigger)
        world.addCollisionObject(object.get(), TRIGGERS, MOVERS);
      else
        world.addCollisionObject(object.get(), SCENERY, 0);
      // The object holds a plain pointer to its shape. Moving the unique_ptr into the list leaves
      // the shape at the same address, so that pointer stays valid.
      shapes.push_back(std::move(shape));
      objects.push_back(std::move(object));
    }
  }

  // The game's baked mesh, loaded from its serialized form (a 32-byte header, then the tile).
  bool LoadMesh(const std::vector<uint8_t>& baked) {
    constexpr size_t HEADER = 32;
    if (baked.size() <= HEADER) return false;
    const int size = static_cast<int>(baked.size() - HEADER);
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(size), DT_ALLOC_PERM));
    std::memcpy(data, baked.data() + HEADER, static_cast<size_t>(size));
    mesh = dtAllocNavMesh();
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) return false;
    query = dtAllocNavMeshQuery();
    if (dtStatusFailed(query->init(mesh, 2048))) return false;
    return MakeCrowd(NAV_MAX_AGENTS);
  }

  // A crowd with room for `capacity` agents (each count gets one just its size, as a direct user
  // of the library would make it).
  bool MakeCrowd(int capacity) {
    if (crowd) dtFreeCrowd(crowd);
    crowd = dtAllocCrowd();
    if (!crowd->init(capacity, 2.0f, mesh)) return false;
    // The game's avoidance settings, by the same indices.
    dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(0);
    params.velBias = engine::AVOIDANCE_VELOCITY_BIAS;
    for (size_t i = 0; i < std::size(engine::AVOIDANCE_SAMPLINGS); ++i) {
      params.adaptiveDivs = engine::AVOIDANCE_SAMPLINGS[i].divisions;
      params.adaptiveRings = engine::AVOIDANCE_SAMPLINGS[i].rings;
      params.adaptiveDepth = engine::AVOIDANCE_SAMPLINGS[i].depth;
      crowd->setObstacleAvoidanceParams(static_cast<int>(i), &params);
    }
    return true;
  }

  bool Nearest(const Vector3& p, dtPolyRef& ref, float* point) const {
    const float half[3] = {2, 4, 2};
    // Detour reports success even when no polygon lies in the search box and then leaves the
    // reference at 0, so both have to be tested.
    return dtStatusSucceed(query->findNearestPoly(&p.x, half, &filter, &ref, point)) && ref;
  }

  void Target(size_t i, const Vector3& p) {
    dtPolyRef ref;
    float point[3];
    // On failure the old target stays. An agent still standing near it counts as arrived in the
    // next frame and tries the following point.
    if (!Nearest(p, ref, point)) return;
    crowd->requestMoveTarget(slots[i], ref, point);
    // Stores the point snapped to the mesh, since that is the place the agent can reach and Frame
    // measures arrival against it.
    targets[i] = Vector3(point[0], point[1], point[2]);
  }

  void Spawn(int n) {
    if (!MakeCrowd(std::max(n, 1))) return;
    // Steered as the game steers a crowd of this size.
    const engine::CrowdTuning& tuning =
        engine::IsLargeCrowd(n, false) ? engine::LARGE_CROWD_TUNING : engine::SMALL_CROWD_TUNING;
    if (!engine::FitNeighbourGrid(*crowd, std::max(n, 1), 2.0f, tuning)) return;
    dtCrowdAgentParams p{};
    p.radius = RADIUS;
    p.height = HEIGHT;
    p.maxAcceleration = ACCELERATION;
    p.maxSpeed = SPEED;
    p.collisionQueryRange = RADIUS * tuning.neighbourRangeRadii;
    p.pathOptimizationRange = RADIUS * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = static_cast<unsigned char>(tuning.avoidance);
    for (int i = 0; i < n; ++i) {
      dtPolyRef ref;
      float at[3];
      if (!Nearest(g_points[static_cast<size_t>(i) % g_points.size()], ref, at)) continue;
      slots.push_back(crowd->addAgent(at, &p));
      targets.emplace_back(at[0], at[1], at[2]);
      next.push_back(static_cast<size_t>(i) * 7 + 1);
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(&capsuleShape);
      object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
      object->setActivationState(DISABLE_DEACTIVATION);
      object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at[0], at[1] + 1, at[2])));
      world.addCollisionObject(object.get(), MOVERS, TRIGGERS);
      capsules.push_back(object.get());
      objects.push_back(std::move(object));
      Target(slots.size() - 1, g_points[next.back() % g_points.size()]);
    }
  }

  // Arrived agents get new targets, the crowd moves everyone, the capsules follow the new
  // positions, and only then does physics step, so contacts are found at this frame's positions.
  void Frame() {
    for (size_t i = 0; i < slots.size(); ++i)
      if (Distance2D(crowd->getAgent(slots[i])->npos, targets[i]) < ARRIVED) Target(i, g_points[++next[i] % g_points.size()]);
    crowd->update(DT, nullptr);
    for (size_t i = 0; i < slots.size(); ++i) {
      const float* p = crowd->getAgent(slots[i])->npos;
      capsules[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p[0], p[1] + 1, p[2])));
      world.updateSingleAabb(capsules[i]);
    }
    // Zero substeps makes Bullet take exactly one step of DT per call, with no time carried over
    // between calls.
    world.stepSimulation(DT, 0, DT);
  }

  // Removes the agents but keeps crowd, mesh and scenery, so the next agent count reuses them.
  // Each capsule leaves the world before its owner in objects is erased, which frees it.
  void Clear() {
    for (int slot : slots) crowd->removeAgent(slot);
    slots.clear();
    targets.clear();
    next.clear();
    for (btCollisionObject* c : capsules) {
      world.removeCollisionObject(c);
      std::erase_if(objects, [c](auto& o) { return o.get() == c; });
    }
    capsules.clear();
  }
};

// --- the run -------------------------------------------------------------------------------

int MapIndex() {
  const char* env = std::getenv("HIDEOUT_BENCH_MAP");
  // Text that is not a number becomes 0 and selects scene 0.
  return env ? std::atoi(env) : 6;  // Harbor, the largest map
}

bool Boot() {
  Log::SetEnabled(false);
  Random::InitState(1);
  SetPreferences(CreateMemoryPreferences());
  ResetWorld();
  if (!SceneManager::LoadScene(MapIndex())) return false;
  for (int i = 0; i < 3; ++i) GetWorld().Step(DT);  // the surface bakes on its first frame
  // Must follow the steps above, which run with the game's behaviours still on.
  for (GameObject* root : GetWorld().RootObjects(MapIndex())) SwitchOffBehaviours(root);
  if (!NavMesh::HasMesh()) return false;
  // Seeding again here makes the points independent of how many random numbers loading the scene
  // has used.
  Random::InitState(7);
  for (int tries = 0; g_points.size() < POINTS && tries < POINTS * 50; ++tries) {
    const Vector3 around(Random::Range(-80.0f, 80.0f), 0.0f, Random::Range(-80.0f, 80.0f));
    if (auto p = NavMesh::SamplePosition(around, 6)) g_points.push_back(*p);
  }
  // At least 17 points are needed; with fewer, the benchmark gives up.
  return g_points.size() > 16;
}

// Takes its own copy, so sorting leaves the caller's samples in order. Of 41 samples it returns
// the one at index 20, so a few disturbed blocks hardly move the result.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

template <class F> double TimeFrames(F&& frame, int frames) {
  const auto start = Clock::now();
  for (int i = 0; i < frames; ++i) frame();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
  if (!Boot()) {
    std::fprintf(stderr, "the map or its navigation mesh could not be loaded\n");
    return 1;
  }
  RawSide raw;
  raw.MirrorColliders();
  if (!raw.LoadMesh(NavMesh::Service().Serialize())) {
    std::fprintf(stderr, "the raw crowd could not load the baked mesh\n");
    return 1;
  }
  std::printf("map scene %d: %zu colliders, %d mesh polygons, %zu wander points\n", MapIndex(),
              Physics::AllColliders().size(), NavMesh::Service().PolygonCount(), g_points.size());
  std::printf("%6s %14s %14s %8s\n", "agents", "game us/frame", "raw us/frame", "ratio");
  std::vector<int> counts = {10, 50, 100, 500};
  if (argc > 1) counts.clear();
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));  // other agent counts
  struct PerAgent {
    int agents;
    double game, raw;  // us a frame per agent
  };
  std::vector<PerAgent> perAgent;
  for (int n : counts) {
    GameSide game;
    game.Spawn(n);
    raw.Spawn(n);
    for (int i = 0; i < 60; ++i) {  // both crowds set off before timing
      game.Frame();
      raw.Frame();
    }
    std::vector<double> g, r;
    const int block = n >= 500 ? 10 : 30;
    const bool gameOnly = std::getenv("HIDEOUT_BENCH_GAME_ONLY") != nullptr;  // for profiling the game side
    for (int round = 0; round < 41; ++round) {
      g.push_back(TimeFrames([&] { game.Frame(); }, block));
      r.push_back(gameOnly ? 1.0 : TimeFrames([&] { raw.Frame(); }, block));
    }
    const double gm = Median(g), rm = Median(r);
    std::printf("%6d %14.1f %14.1f %8.2f\n", n, gm, rm, gm / rm);
    perAgent.push_back({n, gm / n, rm / n});
    game.Clear();
    raw.Clear();
  }
  // How each side's cost per agent grows with the crowd (the raw libraries' own growth bounds how
  // flat the game's can be).
  // Against 50 agents when they were measured, else the first count.
  auto base = std::find_if(perAgent.begin(), perAgent.end(), [](const PerAgent& p) { return p.agents == 50; });
  if (base == perAgent.end()) base = perAgent.begin();
  for (const PerAgent& p : perAgent)
    if (p.agents > base->agents)
      std::printf("cost an agent, %d / %d: game %.2f x, raw %.2f x\n", p.agents, base->agents, p.game / base->game,
                  p.raw / base->raw);
  return 0;
}
