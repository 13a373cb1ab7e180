#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/time.h"

namespace {
std::filesystem::path CacheFolder() {
  if (const char* c = std::getenv("XDG_CACHE_HOME"); c && *c) return std::filesystem::path(c) / "hideout";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".cache" / "hideout";
  return std::filesystem::temp_directory_path() / "hideout-cache";
}

// The meshes this process baked, by geometry: a map loaded again (the next match, the home
// screen's background) takes its mesh from here instead of baking it again. A few maps' worth.
class BakedMeshes {
 public:
  static constexpr size_t KEPT = 16;
  const std::vector<uint8_t>* Find(uint64_t hash) const {
    for (const auto& [h, bytes] : meshes_)
      if (h == hash) return &bytes;
    return nullptr;
  }
  void Keep(uint64_t hash, std::vector<uint8_t> bytes) {
    if (bytes.empty() || Find(hash)) return;
    if (meshes_.size() >= KEPT) meshes_.erase(meshes_.begin());
    meshes_.emplace_back(hash, std::move(bytes));
  }
  static BakedMeshes& Get() {
    static BakedMeshes meshes;
    return meshes;
  }

 private:
  std::vector<std::pair<uint64_t, std::vector<uint8_t>>> meshes_;  // oldest first
};

// A bake done on a worker thread: the result, and the mesh as stored (empty on failure).
struct BakeOutcome {
  NavBuildResult result;
  std::vector<uint8_t> bytes;
};

// Runs on a worker with a navigation of its own: bakes, and keeps the mesh in the cache folder for
// the next run, however quick the bake (even a short one is a long frame). Written under another
// name and renamed, so a game reading it meanwhile sees all or nothing.
BakeOutcome BakeAndStore(const NavBuildInput& input, const std::filesystem::path& file, const std::string& partSuffix) {
  BakeOutcome out;
  std::unique_ptr<INavigation> nav = CreateDetourNavigation();
  out.result = nav->Build(input);
  if (!out.result.success) return out;
  out.bytes = nav->Serialize();
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  auto partial = file;
  partial += partSuffix;
  {
    std::ofstream out_file(partial, std::ios::binary);
    out_file.write(reinterpret_cast<const char*>(out.bytes.data()), static_cast<std::streamsize>(out.bytes.size()));
  }
  std::filesystem::rename(partial, file, ec);
  if (ec) std::filesystem::remove(partial, ec);
  return out;
}
}  // namespace


// One navigation service per scene world; agents move after Update and their objects follow.
class NavigationScene {
 public:
  // The scene of the current world, made on first use; the world's reset drops it.
  static NavigationScene& Get() {
    // The static initializer runs once per process, so the hooks are added a single time however
    // often the scene is dropped and made again.
    static const bool hooked = [] {
      AddGlobalFrameHook(::World::Phase::AfterUpdate, [] {
        // Asks Current() and not Get(), so a world that never used navigation doesn't get a
        // service just by running frames.
        if (Current()) Current()->Update();
      });
      AddWorldResetHook([] {
        delete Current();
        Current() = nullptr;
      });
      return true;
    }();
    (void)hooked;
    if (!Current()) Current() = new NavigationScene();
    return *Current();
  }
  static NavigationScene*& Current() {
    static NavigationScene* current = nullptr;
    return current;
  }

  // The service, with the mesh of a bake still on its worker put in place first.
  INavigation& Service() {
    FinishBake();
    return *nav;
  }
  // The service as it is, for the surface that replaces the mesh.
  INavigation& Unfinished() { return *nav; }
  std::vector<NavMeshAgent*> agents;

  // Whether the geometry of `hash` is on a worker already: the surface takes that bake over.
  bool Adopt(NavMeshSurface& surface, uint64_t hash) {
    if (!pending || pending->hash != hash) return false;
    pending->surface = &surface;
    pending->name = surface.gameObject->name;
    return true;
  }
  // A later bake replaces the one on the worker (its mesh is never put in place, but kept in
  // memory for a later load of its geometry once it is done).
  void Supersede() {
    if (!pending) return;
    superseded.emplace_back(pending->hash, std::move(pending->outcome));
    pending.reset();
  }
  void StartBake(NavMeshSurface& surface, uint64_t hash, NavBuildInput input, std::filesystem::path file,
                 std::chrono::steady_clock::time_point started) {
    Supersede();
    static int bakes = 0;
    std::string suffix = ".part" + std::to_string(::getpid()) + "-" + std::to_string(++bakes);
    pending.emplace();
    pending->hash = hash;
    pending->surface = &surface;
    pending->name = surface.gameObject->name;
    pending->started = started;
    pending->outcome = std::async(std::launch::async, [input = std::move(input), file = std::move(file),
                                                       suffix = std::move(suffix)] { return BakeAndStore(input, file, suffix); });
  }
  // Puts the mesh of the bake on the worker in place, waiting for the worker if need be.
  void FinishBake() {
    if (!pending) return;
    PendingBake bake = std::move(*pending);
    pending.reset();
    BakeOutcome outcome = bake.outcome.get();
    NavBuildResult result = outcome.result;
    if (result.success) {
      if (nav->Deserialize(outcome.bytes) && nav->InputHash() == bake.hash) {
        result.polygonCount = nav->PolygonCount();
        BakedMeshes::Get().Keep(bake.hash, std::move(outcome.bytes));
      } else {
        result.success = false;
        result.error = "the baked mesh could not be put in place";
      }
    }
    if (NavMeshSurface* surface = bake.surface) {
      surface->result = result;
      surface->baked = result.success;
      surface->bakeMilliseconds =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bake.started).count();
    }
    if (!result.success) Log::Error("[NavMesh] bake failed for " + bake.name + ": " + result.error);
  }
  void Forget(NavMeshSurface& surface) {
    if (pending && pending->surface == &surface) pending->surface = nullptr;
  }

  void Update() {
    KeepSupersededBakes();
    // A mesh put in place before anything asks for it changes nothing while no agent walks: the
    // worker's mesh goes in on the first such frame it is done, else when it is first asked for.
    if (pending) {
      if (!agents.empty() || pending->outcome.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        FinishBake();
      else
        return;
    }
    float dt = Time::DeltaTime();
    for (NavMeshAgent* a : agents) {
      if (a->id == INVALID_NAV_AGENT) continue;
      Vector3 p = a->transform->Position();
      if (glm::distance(p, a->lastWritten) > 1e-3f) nav->Warp(a->id, p);  // moved by game code
    }
    nav->Update(dt);
    for (NavMeshAgent* a : agents) {
      if (a->id == INVALID_NAV_AGENT || !nav->IsOnNavMesh(a->id)) continue;
      Vector3 p = nav->GetPosition(a->id);
      a->transform->SetPosition(p);
      a->lastWritten = p;
      if (a->updateRotation && glm::length(nav->GetVelocity(a->id)) > 0.05f)
        a->transform->SetRotation(nav->GetFacing(a->id));
    }
  }

 private:
  struct PendingBake {
    uint64_t hash = 0;
    NavMeshSurface* surface = nullptr;  // null once it is destroyed
    std::string name;
    std::chrono::steady_clock::time_point started;
    std::future<BakeOutcome> outcome;
  };
  void KeepSupersededBakes() {
    for (auto it = superseded.begin(); it != superseded.end();) {
      if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        ++it;
        continue;
      }
      BakeOutcome outcome = it->second.get();
      if (outcome.result.success) BakedMeshes::Get().Keep(it->first, std::move(outcome.bytes));
      it = superseded.erase(it);
    }
  }

  std::unique_ptr<INavigation> nav = CreateDetourNavigation();
  // Declared after `nav`: a bake still running when the scene goes is waited for first.
  std::optional<PendingBake> pending;
  std::vector<std::pair<uint64_t, std::future<BakeOutcome>>> superseded;
};

// --- surface ---
std::vector<NavBox> NavMeshSurface::CollectStaticBoxes(int sceneIndex) {
  std::vector<NavBox> boxes;
  std::vector<GameObject*> stack = GetWorld().RootObjects(sceneIndex);
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    // Skipped before its children are pushed, so an inactive object takes its whole subtree out of
    // the bake.
    if (!go->ActiveInHierarchy()) continue;
    for (Transform* c : go->transform->Children()) stack.push_back(c->gameObject);
    // Checked after the children are pushed, so a static child below a moving parent is still
    // found.
    if (!go->isStatic) continue;
    std::vector<BoxCollider*> colliders;
    go->GetComponents(colliders);
    for (BoxCollider* b : colliders) {
      if (b->isTrigger || !b->IsEnabled()) continue;
      Vector3 scale = go->transform->LossyScale();
      NavBox box;
      box.center = go->transform->TransformPoint(b->center);
      box.rotation = go->transform->Rotation();
      // abs undoes mirrored scales: size 2 at scale -3 gives a half extent of 3, not -3.
      box.halfExtents = glm::abs(b->size * scale) * 0.5f;
      boxes.push_back(box);
    }
  }
  return boxes;
}

void NavMeshSurface::BeginBake() {
  auto started = std::chrono::steady_clock::now();
  NavBuildInput input = NavInputFromBoxes(CollectStaticBoxes(gameObject->SceneIndex()));
  NavigationScene& scene = NavigationScene::Get();
  const uint64_t hash = HashInput(input);
  baked = false;
  loadedFromCache = false;
  result = {};
  if (scene.Adopt(*this, hash)) return;
  scene.Supersede();
  INavigation& nav = scene.Unfinished();
  auto file = CacheFolder() / ("navmesh-" + std::to_string(hash) + ".bin");
  if (const std::vector<uint8_t>* bytes = BakedMeshes::Get().Find(hash);
      bytes && nav.Deserialize(*bytes) && nav.InputHash() == hash) {
    loadedFromCache = true;
  } else if (std::error_code ec; std::filesystem::is_regular_file(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (nav.Deserialize(stored) && nav.InputHash() == hash) {
      loadedFromCache = true;
      BakedMeshes::Get().Keep(hash, std::move(stored));
    }
  }
  if (loadedFromCache) {
    result.success = true;
    result.polygonCount = nav.PolygonCount();
    baked = true;
    bakeMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return;
  }
  scene.StartBake(*this, hash, std::move(input), std::move(file), started);
}

NavBuildResult NavMeshSurface::Bake() {
  BeginBake();
  NavigationScene::Get().FinishBake();
  return result;
}

void NavMeshSurface::Start() {
  if (!baked) BeginBake();
}
void NavMeshSurface::OnDestroy() {
  if (NavigationScene* scene = NavigationScene::Current()) scene->Forget(*this);
}

// --- agent ---
NavAgentParams NavMeshAgent::Params() const {
  NavAgentParams p;
  p.radius = radius;
  p.height = height;
  // Stopping is sent as speed 0 while the speed field keeps its value for resuming.
  p.speed = stopped ? 0.0f : speed;
  p.acceleration = acceleration;
  p.angularSpeed = angularSpeed;
  p.stoppingDistance = stoppingDistance;
  return p;
}

void NavMeshAgent::OnEnable() {
  NavigationScene& ns = NavigationScene::Get();
  id = ns.Service().AddAgent(transform->Position(), Params());
  // The agent never joins the scene's list here, and its invalid id turns the later calls into
  // no-ops or empty answers.
  if (id == INVALID_NAV_AGENT) {
    Log::Error("[NavMesh] too many agents; " + gameObject->name + " cannot walk");
    return;
  }
  lastWritten = ns.Service().GetPosition(id);
  // Snaps the object to the service's position only when the agent stands on the mesh; elsewhere
  // it stays where it was placed.
  if (ns.Service().IsOnNavMesh(id)) transform->SetPosition(lastWritten);
  ns.agents.push_back(this);
}
void NavMeshAgent::OnDisable() {
  NavigationScene& ns = NavigationScene::Get();
  if (id != INVALID_NAV_AGENT) ns.Service().RemoveAgent(id);
  id = INVALID_NAV_AGENT;
  std::erase(ns.agents, this);
}
void NavMeshAgent::OnDestroy() { std::erase(NavigationScene::Get().agents, this); }

bool NavMeshAgent::SetDestination(const Vector3& d) {
  return id != INVALID_NAV_AGENT && NavigationScene::Get().Service().SetDestination(id, d);
}
void NavMeshAgent::ResetPath() {
  if (id != INVALID_NAV_AGENT) NavigationScene::Get().Service().ResetPath(id);
}
bool NavMeshAgent::Warp(const Vector3& p) {
  if (id == INVALID_NAV_AGENT) return false;
  INavigation& nav = NavigationScene::Get().Service();
  // A refused warp leaves both the transform and lastWritten unchanged.
  if (!nav.Warp(id, p)) return false;
  // Reads the position back, as the service may place the agent elsewhere than p; storing it stops
  // Update from warping again.
  lastWritten = nav.GetPosition(id);
  transform->SetPosition(lastWritten);
  return true;
}
void NavMeshAgent::SetSpeed(float v) {
  speed = v;
  if (id != INVALID_NAV_AGENT) NavigationScene::Get().Service().SetSpeed(id, stopped ? 0.0f : v);
}
void NavMeshAgent::SetAngularSpeed(float v) {
  angularSpeed = v;
  if (id != INVALID_NAV_AGENT) NavigationScene::Get().Service().SetAngularSpeed(id, v);
}
void NavMeshAgent::SetStopped(bool s) {
  stopped = s;
  // Sends the effective speed again: with speed 3.5, stopping sends 0 and resuming sends 3.5.
  SetSpeed(speed);
}
Vector3 NavMeshAgent::Velocity() const {
  return id != INVALID_NAV_AGENT ? NavigationScene::Get().Service().GetVelocity(id) : Vector3(0);
}
Vector3 NavMeshAgent::DesiredVelocity() const {
  return id != INVALID_NAV_AGENT ? NavigationScene::Get().Service().GetDesiredVelocity(id) : Vector3(0);
}
float NavMeshAgent::RemainingDistance() const {
  // 0 is also the answer for an agent without an id, so it doesn't prove arrival by itself.
  return id != INVALID_NAV_AGENT ? NavigationScene::Get().Service().RemainingDistance(id) : 0.0f;
}
bool NavMeshAgent::HasPath() const { return id != INVALID_NAV_AGENT && NavigationScene::Get().Service().HasPath(id); }
bool NavMeshAgent::PathPending() const {
  return id != INVALID_NAV_AGENT && NavigationScene::Get().Service().PathPending(id);
}
bool NavMeshAgent::IsOnNavMesh() const {
  return id != INVALID_NAV_AGENT && NavigationScene::Get().Service().IsOnNavMesh(id);
}
std::optional<Vector3> NavMeshAgent::Destination() const {
  if (id == INVALID_NAV_AGENT) return std::nullopt;
  return NavigationScene::Get().Service().GetDestination(id);
}

// --- queries ---
std::optional<Vector3> NavMesh::SamplePosition(const Vector3& p, float d) {
  return NavigationScene::Get().Service().SamplePosition(p, d);
}
NavRaycastHit NavMesh::Raycast(const Vector3& a, const Vector3& b) { return NavigationScene::Get().Service().Raycast(a, b); }
NavPath NavMesh::CalculatePath(const Vector3& a, const Vector3& b) {
  return NavigationScene::Get().Service().CalculatePath(a, b);
}
bool NavMesh::HasMesh() { return NavigationScene::Get().Service().HasMesh(); }
INavigation& NavMesh::Service() { return NavigationScene::Get().Service(); }

HIDEOUT_COMPONENT(NavMeshSurface) {}
HIDEOUT_COMPONENT(NavMeshAgent) {
  type.Field("speed", &NavMeshAgent::speed)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("updateRotation", &NavMeshAgent::updateRotation);
}
