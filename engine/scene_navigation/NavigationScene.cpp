#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unordered_set>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/time.h"

// One navigation service per scene world; agents move after Update and their objects follow.
class NavigationScene {
 public:
  // The scene of the current world, made on first use; the world's reset drops it.
  static NavigationScene& Get() {
    static const bool hooked = [] {
      AddGlobalFrameHook(::World::Phase::AfterUpdate, [] {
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

  INavigation& Service() { return *nav; }
  std::vector<NavMeshAgent*> agents;

  void Update() {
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
  std::unique_ptr<INavigation> nav = CreateDetourNavigation();
};

// --- surface ---
std::vector<NavBox> NavMeshSurface::CollectStaticBoxes(int sceneIndex) {
  std::vector<NavBox> boxes;
  std::vector<GameObject*> stack = GetWorld().RootObjects(sceneIndex);
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (!go->ActiveInHierarchy()) continue;
    for (Transform* c : go->transform->Children()) stack.push_back(c->gameObject);
    if (!go->isStatic) continue;
    std::vector<BoxCollider*> colliders;
    go->GetComponents(colliders);
    for (BoxCollider* b : colliders) {
      if (b->isTrigger || !b->IsEnabled()) continue;
      Vector3 scale = go->transform->LossyScale();
      NavBox box;
      box.center = go->transform->TransformPoint(b->center);
      box.rotation = go->transform->Rotation();
      box.halfExtents = glm::abs(b->size * scale) * 0.5f;
      boxes.push_back(box);
    }
  }
  return boxes;
}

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
}  // namespace

NavBuildResult NavMeshSurface::Bake() {
  NavBuildInput input = NavInputFromBoxes(CollectStaticBoxes(gameObject->SceneIndex()));
  INavigation& nav = NavigationScene::Get().Service();
  uint64_t hash = HashInput(input);
  std::error_code ec;
  auto file = CacheFolder() / ("navmesh-" + std::to_string(hash) + ".bin");
  auto started = std::chrono::steady_clock::now();
  NavBuildResult result;
  bool kept = false;  // taken from this process's own bakes
  if (const std::vector<uint8_t>* bytes = BakedMeshes::Get().Find(hash);
      bytes && nav.Deserialize(*bytes) && nav.InputHash() == hash) {
    kept = true;
    loadedFromCache = true;
    result.success = true;
    result.polygonCount = nav.PolygonCount();
  }
  std::vector<uint8_t> bytes;  // the mesh as stored, once it is read or baked
  if (!result.success && std::filesystem::is_regular_file(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (nav.Deserialize(bytes) && nav.InputHash() == hash) {
      loadedFromCache = true;
      result.success = true;
      result.polygonCount = nav.PolygonCount();
    }
  }
  if (!result.success) {
    result = nav.Build(input);
    // Kept for the next run, however quick the bake: even a short one is a long frame. Written
    // under another name and renamed, so a game reading it meanwhile sees all or nothing.
    if (result.success) {
      std::filesystem::create_directories(CacheFolder(), ec);
      auto partial = file;
      partial += ".part" + std::to_string(::getpid());
      bytes = nav.Serialize();
      {
        std::ofstream out(partial, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      }
      std::filesystem::rename(partial, file, ec);
      if (ec) std::filesystem::remove(partial, ec);
    }
  }
  if (result.success && !kept) BakedMeshes::Get().Keep(hash, std::move(bytes));
  bakeMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  baked = result.success;
  if (!result.success) Log::Error("[NavMesh] bake failed for " + gameObject->name + ": " + result.error);
  return result;
}

void NavMeshSurface::Start() {
  if (!baked) Bake();
}
void NavMeshSurface::OnDestroy() {}

// --- agent ---
NavAgentParams NavMeshAgent::Params() const {
  NavAgentParams p;
  p.radius = radius;
  p.height = height;
  p.speed = stopped ? 0.0f : speed;
  p.acceleration = acceleration;
  p.angularSpeed = angularSpeed;
  p.stoppingDistance = stoppingDistance;
  return p;
}

void NavMeshAgent::OnEnable() {
  NavigationScene& ns = NavigationScene::Get();
  id = ns.Service().AddAgent(transform->Position(), Params());
  if (id == INVALID_NAV_AGENT) {
    Log::Error("[NavMesh] too many agents; " + gameObject->name + " cannot walk");
    return;
  }
  lastWritten = ns.Service().GetPosition(id);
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
  if (!nav.Warp(id, p)) return false;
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
  SetSpeed(speed);
}
Vector3 NavMeshAgent::Velocity() const {
  return id != INVALID_NAV_AGENT ? NavigationScene::Get().Service().GetVelocity(id) : Vector3(0);
}
Vector3 NavMeshAgent::DesiredVelocity() const {
  return id != INVALID_NAV_AGENT ? NavigationScene::Get().Service().GetDesiredVelocity(id) : Vector3(0);
}
float NavMeshAgent::RemainingDistance() const {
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
